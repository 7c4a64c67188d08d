#pragma once
// The living players of a room: each character joins the list when it announces itself and leaves it when
// its player dies, on every client. Bots target the players of this list. Outside "TDM", "DM" and
// "YouVsBots", once everybody has fallen, the HUD closes onto the room camera, and the master ends a
// survival match.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class WaveHumanSpectatorManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WaveHumanSpectatorManager>> instance;

  std::vector<platform::Ref<platform::GameObject>> players;  // the living players' characters
  bool happendAtleastOnce = false;                          // a character has announced itself

  static void Describe(platform::TypeInfo<WaveHumanSpectatorManager>& t);
  void Awake() override;
  void Update() override;
  // On every client, when a player's character announces itself.
  void PlayerSpawned(platform::Ref<platform::GameObject> player);
  // Tells every client that the player of this character is no longer alive.
  void PlayerDied(platform::Ref<platform::GameObject> g);
  // Its receiver: the first character of that name leaves the list.
  void RemovePlayer(std::string name);
};

}  // namespace game
