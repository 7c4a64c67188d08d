#include "singleplayer/SinglePlayerDamage.h"

#include "platform/field_codec.h"

namespace game {

void SinglePlayerDamage::Describe(platform::TypeInfo<SinglePlayerDamage>& t) {
  t.field("hp", &SinglePlayerDamage::hp);
}
PLATFORM_COMPONENT(SinglePlayerDamage);

void SinglePlayerDamage::DoDamage(int dmg) { hp -= dmg; }

}  // namespace game
