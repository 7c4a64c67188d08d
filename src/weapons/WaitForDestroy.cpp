#include "weapons/WaitForDestroy.h"

#include "platform/field_codec.h"

namespace game {

void WaitForDestroy::Describe(platform::TypeInfo<WaitForDestroy>& t) { t.field("lifeTime", &WaitForDestroy::lifeTime); }
PLATFORM_COMPONENT(WaitForDestroy);

}  // namespace game
