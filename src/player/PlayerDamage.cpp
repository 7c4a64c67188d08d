#include "player/PlayerDamage.h"

#include "platform/field_codec.h"

namespace game {

void PlayerDamage::Describe(platform::TypeInfo<PlayerDamage>&) {}
PLATFORM_COMPONENT(PlayerDamage);

void PlayerDamage::ApplyFallDamage(float) {}

}  // namespace game
