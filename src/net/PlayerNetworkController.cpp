#include "net/PlayerNetworkController.h"

#include "platform/field_codec.h"
#include "player/CharacterAnimation.h"

namespace game {

void PlayerNetworkController::Describe(platform::TypeInfo<PlayerNetworkController>& t) {
  t.field("characterAnimation", &PlayerNetworkController::characterAnimation)
      .field("IsSpawnProtected", &PlayerNetworkController::IsSpawnProtected);
}
PLATFORM_COMPONENT(PlayerNetworkController);

}  // namespace game
