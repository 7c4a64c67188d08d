/*
 * Passes damage that reaches a body part on to its player.
 */
#include "player/HitBox.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "player/PlayerDamage.h"

namespace game {

void HitBox::Describe(platform::TypeInfo<HitBox>& t) {
  t.field("maxDamage", &HitBox::maxDamage)
      .field("playerDamage", &HitBox::playerDamage)
      .message(protocol::message::ApplyDamage, &HitBox::ApplyDamage);
}
PLATFORM_COMPONENT(HitBox);

// With maxDamage 20, a hit of 30 arrives as 50; without a linked player it is dropped.
void HitBox::ApplyDamage(float damage) {
  if (playerDamage) playerDamage->TotalDamage(maxDamage + damage);
}

}  // namespace game
