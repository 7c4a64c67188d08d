#include "weapons/WeaponAnimation.h"

#include "platform/field_codec.h"

namespace game {

void WeaponAnimation::Describe(platform::TypeInfo<WeaponAnimation>&) {}
PLATFORM_COMPONENT(WeaponAnimation);

void WeaponAnimation::Fire() {}
void WeaponAnimation::Reloading(float) {}
void WeaponAnimation::takeIn() {}
void WeaponAnimation::takeOut() {}
void WeaponAnimation::Run() {}
void WeaponAnimation::PlayIdle() {}
void WeaponAnimation::SetIdlePos() {}

}  // namespace game
