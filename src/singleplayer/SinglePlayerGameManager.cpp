#include "singleplayer/SinglePlayerGameManager.h"

#include "platform/field_codec.h"

namespace game {

void SinglePlayerGameManager::Describe(platform::TypeInfo<SinglePlayerGameManager>& t) {
  t.field("_upgradePoints", &SinglePlayerGameManager::_upgradePoints);
}
PLATFORM_COMPONENT(SinglePlayerGameManager);

void SinglePlayerGameManager::Awake() { Instance = Self<SinglePlayerGameManager>(); }

void SinglePlayerGameManager::upgradePoints(int value) { _upgradePoints = value; }

}  // namespace game
