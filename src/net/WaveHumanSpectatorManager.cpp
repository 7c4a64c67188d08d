#include "net/WaveHumanSpectatorManager.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network_view.h"

namespace game {

void WaveHumanSpectatorManager::Describe(platform::TypeInfo<WaveHumanSpectatorManager>&) {}
PLATFORM_COMPONENT(WaveHumanSpectatorManager);

void WaveHumanSpectatorManager::Awake() { instance = Self<WaveHumanSpectatorManager>(); }

// Characters are known by their players' names, which they carry.
void WaveHumanSpectatorManager::PlayerDied(platform::Ref<platform::GameObject> g) {
  if (auto view = GetComponent<platform::net::NetworkView>(); view && g) protocol::PlayerDied.Send(*view, g->name());
}

}  // namespace game
