#include "weapons/WeaponAnimation.h"

#include "platform/field_codec.h"

namespace game {

void WeaponAnimation::Describe(platform::TypeInfo<WeaponAnimation>&) {}
PLATFORM_COMPONENT(WeaponAnimation);

void WeaponAnimation::Run() {}
void WeaponAnimation::PlayIdle() {}
void WeaponAnimation::SetIdlePos() {}

}  // namespace game
