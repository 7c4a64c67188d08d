#pragma once
// Where a fresh character starts: a spawn point no character stands at. Two clients that spawn in the same
// instant cannot see each other's choice, so for a moment after the spawn a character still on its point that
// finds one of a lower player number (or a room's character) there steps to another free point; the lower one
// stays. Every client applies the same rule, so of any two only one moves.

#include <vector>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace game {

// A point with no character within clearance of it, picked at random; when every one is taken, the one
// farthest from its nearest character. `self` is left out of the characters.
platform::Ref<platform::Transform> FreeSpawnPoint(platform::World& world,
                                                  const std::vector<platform::Ref<platform::Transform>>& points,
                                                  const platform::GameObject* self = nullptr);

class SpawnSpacing {
 public:
  // Long enough for the other client's character to arrive after one spawned in the same instant.
  static constexpr float kWatchSeconds = 1.5f;

  void Spawned(platform::GameObject& character, std::vector<platform::Ref<platform::Transform>> points, float now);
  // Each frame: moves the character off a point it shares with one that keeps it.
  void Watch(platform::World& world, float now);

 private:
  platform::Ref<platform::GameObject> character_;
  platform::vec3 spawnedAt_{};
  std::vector<platform::Ref<platform::Transform>> points_;
  float until_ = 0;
};

}  // namespace game
