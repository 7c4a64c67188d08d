#include "weapons/SniperAnimation.h"

#include "platform/field_codec.h"

namespace game {

void SniperAnimation::Describe(platform::TypeInfo<SniperAnimation>&) {}
PLATFORM_COMPONENT(SniperAnimation);

void SniperAnimation::Run() {}
void SniperAnimation::PlayIdle() {}
void SniperAnimation::SetIdlePos() {}

}  // namespace game
