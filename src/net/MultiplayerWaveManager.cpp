#include "net/MultiplayerWaveManager.h"

#include "platform/field_codec.h"

namespace game {

void MultiplayerWaveManager::Describe(platform::TypeInfo<MultiplayerWaveManager>&) {}
PLATFORM_COMPONENT(MultiplayerWaveManager);

void MultiplayerWaveManager::Awake() { instance = Self<MultiplayerWaveManager>(); }

}  // namespace game
