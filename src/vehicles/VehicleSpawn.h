#pragma once
// A vehicle spawn point. The master client makes its vehicle as a room object, and makes another every
// period while no vehicle of the scene stands near.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class VehicleSpawn : public platform::Behaviour {
 public:
  static constexpr float kClearance = 10;  // metres: a vehicle this near keeps the spawner from spawning

  platform::Ref<platform::Template> VehicleToSpawn;  // under resources/, made over the network
  float TimeToRespawnAfterDestroy = 10;              // the period of the respawn check, seconds
  float timer = 0;
  int LastSavedTeam = 0;  // the side the periodic spawns use

  static void Describe(platform::TypeInfo<VehicleSpawn>& t);
  void Awake() override;
  void Update() override;

  // Makes the vehicle here for side 0 (the first) or another (the second).
  void Spawn(int team);
  // The spawner's vehicle was destroyed: the next spawn comes a full period later.
  void NotifyVehicleDestroyed();

 private:
  bool IsMaster() const;
  bool Blocked() const;
};

}  // namespace game
