#include "net/MultiplayerAi.h"

#include <algorithm>
#include <string>

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

void MultiplayerAi::Describe(platform::TypeInfo<MultiplayerAi>& t) {
  t.field("health", &MultiplayerAi::health)
      .field("killMoneyReward", &MultiplayerAi::killMoneyReward)
      .field("killXpReward", &MultiplayerAi::killXpReward)
      .field("killHeadshotMoneyReward", &MultiplayerAi::killHeadshotMoneyReward)
      .field("killHeadshotXpReward", &MultiplayerAi::killHeadshotXpReward)
      .message(protocol::ApplyDamage.name, &MultiplayerAi::ApplyDamage);
}
PLATFORM_COMPONENT(MultiplayerAi);

void MultiplayerAi::ApplyDamage(int dmg, platform::PlayerId sender, const platform::CallInfo& info) {
  // The shooter named in the call is credited with the kill, so it has to be the client that sent it.
  if (sender != info.sender) {
    world().log().Error("ApplyDamage on a bot: dropped a call naming actor " + std::to_string(sender.actor) +
                        " sent by actor " + std::to_string(info.sender.actor));
    return;
  }
  if (health <= 0) return;
  health -= std::max(dmg, 0);
}

}  // namespace game
