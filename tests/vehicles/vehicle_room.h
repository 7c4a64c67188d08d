#pragma once
// Client worlds in one room on an in-process room server, on the vehicle test yard: each player has a
// networked character, and vehicles are made over the network as a spawner would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/match_room.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/net/network.h"
#include "platform/test_world.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDetector.h"

namespace game::testing {

// Stands a player's character at `from`, its interaction ray on `target`.
void StandLookingAt(platform::GameObject& character, platform::vec3 from, platform::vec3 target);
// Stands it 3 m to the left of the vehicle, looking at the vehicle's middle.
void StandBeside(platform::GameObject& character, const DrivableVehicle& vehicle);

class VehicleRoom : public ::testing::Test {
 protected:
  static constexpr const char* kYard = "tests/vehicles/yard";

  struct Player {
    std::string name;
    int team;  // 1 or 2
  };
  // The players join the room, in order, and then each spawns its character for its team: a client learns
  // of the characters made after its map runs.
  std::vector<platform::TestWorld*> Play(const std::vector<Player>& players);

  // A vehicle made by w's client over the network, standing at `at` and turned `yaw` degrees.
  template <class T>
  T& Spawn(platform::TestWorld& w, const std::string& name, platform::vec3 at, float yaw = 0) {
    w.MakeCurrent();
    auto made = platform::net::Network::Of(w).Instantiate("Vehicles/" + name, at, platform::math::Euler(0, yaw, 0));
    if (!made) std::abort();
    room.Settle();
    return *made->GetComponent<T>();
  }
  // w's copy of a vehicle.
  template <class T>
  static T& CopyIn(platform::TestWorld& w, const T& vehicle) {
    auto view = platform::net::Network::Of(w).FindView(vehicle.view()->viewID);
    if (!view) std::abort();
    return *view->template GetComponent<T>();
  }

  template <class T>
  static T& Local(platform::TestWorld& w, const platform::WorldLocal<T>& local) {
    w.MakeCurrent();
    return local.get();
  }
  static platform::GameObject& Character(platform::TestWorld& w);
  static VehicleDetector& Detector(platform::TestWorld& w) { return *Local(w, VehicleDetector::instance); }
  static void LookAt(platform::TestWorld& w, platform::vec3 from, platform::vec3 target) {
    StandLookingAt(Character(w), from, target);
  }
  static void Approach(platform::TestWorld& w, const DrivableVehicle& vehicle) { StandBeside(Character(w), vehicle); }
  // The in-match message w shows; empty when it is closed.
  static std::string Notice(platform::TestWorld& w);
  // A key down for one frame, and the frame after it, when it is up again.
  void Tap(platform::TestWorld& w, const char* key) {
    w.input().Tap(key);
    room.Step(2);
  }
  void StepSeconds(float seconds) { room.Step(static_cast<int>(seconds * 60 + 0.5f)); }

  MatchRoom room{"TDM"};
};

// alice in her own car at the origin, facing +Z; carol on her side, bob on the other.
class CarRoom : public VehicleRoom {
 protected:
  void SetUp() override;
  void Enter(VehicleBehaviour& vehicle) {
    Approach(*alice, vehicle);
    Tap(*alice, "E");
    ASSERT_TRUE(vehicle.IsBeingDriven);
  }

  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
  platform::TestWorld* carol = nullptr;
  VehicleBehaviour* car = nullptr;
};

}  // namespace game::testing
