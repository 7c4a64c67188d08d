/*
 * Folds one growing distance into a there-and-back path, so no direction flag is needed.
 */
#include "player/PlatformShuttle.h"

#include "platform/field_codec.h"
#include "platform/world.h"

namespace game {

void PlatformShuttle::Describe(platform::TypeInfo<PlatformShuttle>& t) {
  t.field("from", &PlatformShuttle::from).field("to", &PlatformShuttle::to).field("speed", &PlatformShuttle::speed);
}
PLATFORM_COMPONENT(PlatformShuttle);

void PlatformShuttle::FixedUpdate() {
  float length = platform::math::Distance(from, to);
  // Coinciding ends would make the division below one by zero.
  if (length <= 0) return;
  travelled_ = platform::math::Repeat(travelled_ + speed * world().time().deltaTime(), 2 * length);
  // With ends 10 apart, 13 travelled means 20 - 13 = 7 along, on the way back.
  float along = travelled_ <= length ? travelled_ : 2 * length - travelled_;
  transform().SetPosition(platform::math::LerpUnclamped(from, to, along / length));
}

}  // namespace game
