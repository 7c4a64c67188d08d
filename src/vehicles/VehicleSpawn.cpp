/*
 * Makes vehicles at one point and gives them their side. Awake registers the template on each
 * client, since Spawn creates the vehicle over the network by template name. Update runs its clock
 * on the master client alone, and at each full period it spawns for the last requested side unless
 * a vehicle stands near.
 */
#include "vehicles/VehicleSpawn.h"

#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/NetworkTemplate.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleHandler.h"

namespace game {

void VehicleSpawn::Describe(platform::TypeInfo<VehicleSpawn>& t) {
  t.field("VehicleToSpawn", &VehicleSpawn::VehicleToSpawn)
      .field("TimeToRespawnAfterDestroy", &VehicleSpawn::TimeToRespawnAfterDestroy)
      .field("timer", &VehicleSpawn::timer)
      .field("LastSavedTeam", &VehicleSpawn::LastSavedTeam);
}
PLATFORM_COMPONENT(VehicleSpawn);

void VehicleSpawn::Awake() {
  // Every client takes in the vehicles the master makes here.
  AcceptNetworkTemplate(VehicleToSpawn, world());
}

bool VehicleSpawn::IsMaster() const {
  const auto& network = platform::net::Network::Of(world());
  return network.IsMaster(network.LocalPlayer());
}

void VehicleSpawn::Spawn(int team) {
  // The periodic spawns keep the side this one was made for.
  LastSavedTeam = team;
  std::string name = NetworkTemplateName(VehicleToSpawn, world());
  // The side is already stored, so after a failed attempt the periodic spawn tries again for the
  // same one.
  if (name.empty()) return;
  auto made = platform::net::Network::Of(world()).Instantiate(name, transform().position(), transform().rotation(), true);
  if (!made) return;
  auto vehicle = made->GetComponent<DrivableVehicle>();
  if (!vehicle) return;
  vehicle->origin = Self<VehicleSpawn>();
  if (auto manager = RoomMultiplayerMenu::instance.get())
    vehicle->teamName = team == 0 ? manager->team_1.teamName : manager->team_2.teamName;
}

void VehicleSpawn::NotifyVehicleDestroyed() {
  if (IsMaster()) timer = 0;
}

bool VehicleSpawn::Blocked() const {
  auto handler = VehicleHandler::instance.get();
  // Without a handler there is no list to check, and nothing blocks.
  if (!handler) return false;
  for (const auto& vehicle : handler->Vehicles)
    if (vehicle && platform::math::Distance(vehicle->transform().position(), transform().position()) <= kClearance)
      return true;
  return false;
}

void VehicleSpawn::Update() {
  if (!IsMaster()) return;
  timer += world().time().deltaTime();
  if (timer < TimeToRespawnAfterDestroy) return;
  if (!Blocked()) Spawn(LastSavedTeam);
  // A blocked check also restarts the clock: with a period of 10 seconds, one blocked at 10 is
  // repeated at 20, not on the next frame.
  timer = 0;
}

}  // namespace game
