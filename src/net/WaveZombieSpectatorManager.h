#pragma once
// The living zombies and bots of a room, which the match manager clears at the end of a match.

#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class WaveZombieSpectatorManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WaveZombieSpectatorManager>> instance;

  std::vector<platform::Ref<platform::GameObject>> players;

  static void Describe(platform::TypeInfo<WaveZombieSpectatorManager>& t);
  void Awake() override;
  // Adds the object of the view with this id; an id that finds no view is ignored.
  void ZombieSpawned(int id);
  void ZombieDied(platform::GameObject& g);
};

}  // namespace game
