#pragma once
// Scene spawners that dress a map when it loads with random templates from a resource folder: one at a
// spawner, one at each of a set of points, or a few at spawners chosen among many.

#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace game {

class Spawner : public platform::Behaviour {
 public:
  std::string m_folder;  // resource folder of the templates

  static void Describe(platform::TypeInfo<Spawner>& t);
  // One template of the folder, picked at random, at the spawner's position and rotation.
  void Spawn();
};

// Spawns once, when its object is created.
class SpawnerDirectObject : public platform::Behaviour {
 public:
  std::string m_folder;

  static void Describe(platform::TypeInfo<SpawnerDirectObject>& t);
  void Awake() override;
};

// One random template at each of its points, its children among them, when the scene starts.
class SpawnerObject : public platform::Behaviour {
 public:
  std::string m_folder;
  std::vector<platform::Ref<platform::Transform>> points;

  static void Describe(platform::TypeInfo<SpawnerObject>& t);
  void Start() override;
};

// Asks m_numberToSpawn of its child spawners, chosen at random, to spawn, and removes each one used so no
// place is dressed twice.
class SpawnManager : public platform::Behaviour {
 public:
  int m_numberToSpawn = 1;

  static void Describe(platform::TypeInfo<SpawnManager>& t);
  void Awake() override;
};

}  // namespace game
