#include "net/WaveHumanSpectatorManager.h"

#include <algorithm>

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network_view.h"

namespace game {

void WaveHumanSpectatorManager::Describe(platform::TypeInfo<WaveHumanSpectatorManager>&) {}
PLATFORM_COMPONENT(WaveHumanSpectatorManager);

void WaveHumanSpectatorManager::Awake() { instance = Self<WaveHumanSpectatorManager>(); }

void WaveHumanSpectatorManager::PlayerSpawned(platform::Ref<platform::GameObject> player) {
  SetEnabled(true);
  happendAtleastOnce = true;
  if (player && std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

// Characters are known by their players' names, which they carry.
void WaveHumanSpectatorManager::PlayerDied(platform::Ref<platform::GameObject> g) {
  if (auto view = GetComponent<platform::net::NetworkView>(); view && g) protocol::PlayerDied.Send(*view, g->name());
}

}  // namespace game
