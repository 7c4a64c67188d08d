#pragma once
// The living players of a room; here the list the HUD reads at the end of a survival match, which each
// character joins when it announces itself, and the news of a death.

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
  // On every client, when a player's character announces itself.
  void PlayerSpawned(platform::Ref<platform::GameObject> player);
  // Tells every client that the player of this character is no longer alive.
  void PlayerDied(platform::Ref<platform::GameObject> g);
};

}  // namespace game
