/*
 * Registers four components that act without testing the platform: two destroy an object in Start,
 * and two, written in the header, set their own object's active state in Awake.
 */
#include "frontend/PlatformSwitches.h"

#include "platform/field_codec.h"

namespace game {

void DestroyMobileControl::Describe(platform::TypeInfo<DestroyMobileControl>& t) {
  t.field("onMobileToDestroy", &DestroyMobileControl::onMobileToDestroy);
}
PLATFORM_COMPONENT(DestroyMobileControl);
PLATFORM_COMPONENT(DestroyOnMobile);
PLATFORM_COMPONENT(EnableDestroyOnMobile);
PLATFORM_COMPONENT(EnableOnMobile);

void DestroyOnMobile::Start() { world().Destroy(gameObject()); }

void DestroyMobileControl::Start() {
  if (onMobileToDestroy) world().Destroy(*onMobileToDestroy);
}

}  // namespace game
