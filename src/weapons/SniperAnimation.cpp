#include "weapons/SniperAnimation.h"

#include "platform/field_codec.h"

namespace game {

void SniperAnimation::Describe(platform::TypeInfo<SniperAnimation>&) {}
PLATFORM_COMPONENT(SniperAnimation);

void SniperAnimation::Fire() {}
void SniperAnimation::Reloading(float) {}
void SniperAnimation::takeIn() {}
void SniperAnimation::takeOut() {}
void SniperAnimation::Run() {}
void SniperAnimation::PlayIdle() {}
void SniperAnimation::SetIdlePos() {}

}  // namespace game
