/*
 * Starts the scene's vehicle spawning on request: it registers itself as the world's handler on
 * waking, and InitializeSpawner then has each usable point make one vehicle for its side.
 */
#include "vehicles/VehicleHandler.h"

#include "platform/field_codec.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleSpawn.h"

namespace game {

void VehicleSpawnPoint::Describe(platform::TypeInfo<VehicleSpawnPoint>& t) {
  t.field("point", &VehicleSpawnPoint::point).field("IsBusy", &VehicleSpawnPoint::IsBusy).field("team", &VehicleSpawnPoint::team);
}

void VehicleHandler::Describe(platform::TypeInfo<VehicleHandler>& t) {
  t.field("SpawnPoints", &VehicleHandler::SpawnPoints)
      .field("Vehicles", &VehicleHandler::Vehicles)
      .message("InitializeSpawner", &VehicleHandler::InitializeSpawner);
}
PLATFORM_COMPONENT(VehicleHandler);

void VehicleHandler::Awake() { instance = Self<VehicleHandler>(); }

void VehicleHandler::InitializeSpawner() {
  for (auto& spawnPoint : SpawnPoints) {
    auto spawner = spawnPoint.point ? spawnPoint.point->gameObject().GetComponent<VehicleSpawn>() : nullptr;
    // An unset point and a point without the component both end up here. They are logged and
    // skipped, so the later points still spawn and this one's IsBusy is not set.
    if (!spawner) {
      world().log().Error("a vehicle spawn point of \"" + name() + "\" carries no VehicleSpawn");
      continue;
    }
    spawner->Spawn(spawnPoint.team);
    spawnPoint.IsBusy = true;
  }
}

}  // namespace game
