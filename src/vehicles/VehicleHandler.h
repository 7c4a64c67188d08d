#pragma once
// The scene's vehicle spawn points with their sides, and the vehicles standing in the scene, which keep the
// spawners near them from making more.

#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class VehicleDamage;

struct VehicleSpawnPoint {
  platform::Ref<platform::Transform> point;  // carries the VehicleSpawn
  bool IsBusy = false;                       // it has spawned through InitializeSpawner
  int team = 0;                              // 0 the first side, any other the second

  static void Describe(platform::TypeInfo<VehicleSpawnPoint>& t);
};

class VehicleHandler : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<VehicleHandler>> instance;

  std::vector<VehicleSpawnPoint> SpawnPoints;
  std::vector<platform::Ref<VehicleDamage>> Vehicles;  // every vehicle adds itself when it starts

  static void Describe(platform::TypeInfo<VehicleHandler>& t);
  void Awake() override;
  // Every point spawns once with its side, in list order; a scene binds this to an event.
  void InitializeSpawner();
};

}  // namespace game
