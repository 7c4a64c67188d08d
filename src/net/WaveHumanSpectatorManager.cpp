#include "net/WaveHumanSpectatorManager.h"

#include "platform/field_codec.h"

namespace game {

void WaveHumanSpectatorManager::Describe(platform::TypeInfo<WaveHumanSpectatorManager>&) {}
PLATFORM_COMPONENT(WaveHumanSpectatorManager);

void WaveHumanSpectatorManager::Awake() { instance = Self<WaveHumanSpectatorManager>(); }

}  // namespace game
