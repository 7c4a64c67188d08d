/*
 * Keeps the list of living characters and watches for the moment it runs empty. PlayerSpawned
 * fills the list and switches the component on; PlayerDied sends a name over the network view, and
 * RemovePlayer handles that message by taking the character out. Update polls the list and, once
 * it has been filled and emptied, switches itself off and hands the screen to the room camera.
 */
#include "net/WaveHumanSpectatorManager.h"

#include <algorithm>

#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace game {

using platform::net::Network;

void WaveHumanSpectatorManager::Describe(platform::TypeInfo<WaveHumanSpectatorManager>& t) {
  t.message(protocol::PlayerDied.name, &WaveHumanSpectatorManager::RemovePlayer);
}
PLATFORM_COMPONENT(WaveHumanSpectatorManager);

void WaveHumanSpectatorManager::Awake() { instance = Self<WaveHumanSpectatorManager>(); }

void WaveHumanSpectatorManager::PlayerSpawned(platform::Ref<platform::GameObject> player) {
  // Update switches the component off after a wipe, so a new spawn has to start the watch again.
  SetEnabled(true);
  happendAtleastOnce = true;
  // A character that announces itself twice is listed once; otherwise a single death would leave a
  // stale entry and the list would never empty.
  if (player && std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

// Characters are known by their players' names, which they carry.
void WaveHumanSpectatorManager::PlayerDied(platform::Ref<platform::GameObject> g) {
  if (auto view = GetComponent<platform::net::NetworkView>(); view && g) protocol::PlayerDied.Send(*view, g->name());
}

void WaveHumanSpectatorManager::RemovePlayer(std::string name) {
  for (auto it = players.begin(); it != players.end();) {
    if (!*it) {
      // A destroyed entry goes, and the search starts again from the first.
      players.erase(it);
      // Erasing invalidates the iterator, so it must be set anew before the loop goes on.
      it = players.begin();
    } else if ((*it)->name() == name) {
      players.erase(it);
      return;
    } else {
      ++it;
    }
  }
}

void WaveHumanSpectatorManager::Update() {
  std::string mode = room::GameMode(world());
  if (mode == protocol::mode::TDM || mode == protocol::mode::DM || mode == protocol::mode::YouVsBots) return;
  // The list is also empty before anyone has spawned, and the flag keeps that from passing as a
  // wipe.
  if (!happendAtleastOnce || !players.empty()) return;
  // Makes the steps below run once per wipe rather than on every frame.
  SetEnabled(false);
  if (auto hud = IngameInterface::instance.get()) hud->SetScreen(-1);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return;
  if (manager->roomCamera) manager->roomCamera->SetActive(true);
  // Nobody is left to fight the waves: the master ends the match for the room.
  if (mode == protocol::mode::Survival && Network::Of(world()).client().IsMasterClient() && !manager->roundEnded)
    manager->GameOver();
}

}  // namespace game
