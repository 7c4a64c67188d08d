#include "singleplayer/SinglePlayerGameManager.h"

#include "platform/field_codec.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/RoomPresence.h"

namespace game {

void SinglePlayerGameManager::Describe(platform::TypeInfo<SinglePlayerGameManager>& t) {
  t.field("_upgradePoints", &SinglePlayerGameManager::_upgradePoints)
      .field("healthRegenCountdown", &SinglePlayerGameManager::healthRegenCountdown)
      .field("roomAL", &SinglePlayerGameManager::roomAL)
      .field("interactionText", &SinglePlayerGameManager::interactionText)
      .field("hpText", &SinglePlayerGameManager::hpText)
      .field("killingSpreeText", &SinglePlayerGameManager::killingSpreeText)
      .field("timeText", &SinglePlayerGameManager::timeText);
}
PLATFORM_COMPONENT(SinglePlayerGameManager);

void SinglePlayerGameManager::Awake() {
  if (InRoom(world())) {
    SetEnabled(false);
    return;
  }
  Instance = Self<SinglePlayerGameManager>();
}

void SinglePlayerGameManager::upgradePoints(int value) { _upgradePoints = value; }

void SinglePlayerGameManager::EndGame(bool Won) { StartRoutine(IeEndGame(Won)); }

platform::Routine SinglePlayerGameManager::IeEndGame(bool Won) {
  wonGame = Won;
  if (gameOver) co_return;
  gameOver = true;
  if (auto spawner = AiSpawner::Instance()) spawner->SetEnabled(false);
}

}  // namespace game
