/*
 * Builds the scenes the vehicle tests start from: players joined to a room, each with a character,
 * and characters placed so that their interaction ray meets a vehicle. Play has to run first,
 * because the lookups of a character or its detector abort or fail without a spawned player.
 * StandBeside works out a place and a target and leaves the aiming to StandLookingAt; the key
 * press that enters the vehicle is up to the caller.
 */
#include "vehicles/vehicle_room.h"

#include "core/IngameFeedback.h"
#include "platform/ui/graphic.h"
#include "player/FPSMouseLook.h"

namespace game::testing {

std::vector<platform::TestWorld*> VehicleRoom::Play(const std::vector<Player>& players) {
  auto teamName = [](int team) { return std::string(team == 1 ? protocol::kTeam1Name : protocol::kTeam2Name); };
  std::vector<platform::TestWorld*> worlds;
  for (const Player& p : players) {
    auto& w = room.Join(p.name, teamName(p.team), kYard);
    // As the spawners do, which are not on the yard.
    platform::net::Network::Of(w).client().RegisterNetworkTemplate("Vehicles/");
    worlds.push_back(&w);
  }
  // A second loop, so every client is in the room before the first character is made. Settling
  // after each one lets the others receive it before the next.
  for (size_t i = 0; i < players.size(); ++i) {
    Local(*worlds[i], RoomMultiplayerMenu::instance)->SpawnPlayer(teamName(players[i].team));
    room.Settle();
  }
  return worlds;
}

platform::GameObject& VehicleRoom::Character(platform::TestWorld& w) {
  auto character = Local(w, RoomMultiplayerMenu::instance)->Player();
  if (!character) std::abort();
  return *character;
}

void StandLookingAt(platform::GameObject& character, platform::vec3 from, platform::vec3 target) {
  character.transform().SetPosition(from);
  VehicleDetector& detector = *character.GetComponentInChildren<VehicleDetector>(true);
  platform::vec3 eye = from + detector.OriginalPos + platform::vec3(0, 2, 0);
  platform::vec3 to = target - eye;
  // Yaw is measured from +Z towards +X: a target straight along +X has z 0 and gives 90 degrees.
  // The pitch below is positive downwards, hence the negated y.
  float yaw = std::atan2(to.x, to.z) * platform::math::kRad2Deg;
  float down = std::atan2(-to.y, std::hypot(to.x, to.z)) * platform::math::kRad2Deg;
  character.transform().SetRotation(platform::math::Euler(0, yaw, 0));
  // The mouse look keeps its own pitch with the opposite sign. It is set to match, so that its
  // next update does not turn the view away from the target.
  if (auto look = detector.GetComponent<FPSMouseLook>()) look->rotationY = -down;
  detector.transform().SetLocalRotation(platform::math::Euler(down, 0, 0));
}

void StandBeside(platform::GameObject& character, const DrivableVehicle& vehicle) {
  const platform::Transform& t = vehicle.transform();
  platform::vec3 middle = t.position() + t.up() * 0.6f;
  // The vehicle's own height is used below, so a tilted vehicle does not lift the character or
  // sink it into the ground.
  platform::vec3 from = t.position() - t.right() * 3.0f;
  StandLookingAt(character, platform::vec3(from.x, t.position().y, from.z), middle);
}

void CarRoom::SetUp() {
  auto players = Play({{"alice", 1}, {"bob", 2}, {"carol", 1}});
  alice = players[0];
  bob = players[1];
  carol = players[2];
  car = &Spawn<VehicleBehaviour>(*alice, "Car", {0, 0.3f, 0});
  // The car is made 0.3 m up and gets a second to settle before a test begins.
  StepSeconds(1);
}

std::string VehicleRoom::Notice(platform::TestWorld& w) {
  auto notice = Local(w, IngameFeedback::instance);
  return notice && notice->IsOpened && notice->text ? notice->text->text : "";
}

}  // namespace game::testing
