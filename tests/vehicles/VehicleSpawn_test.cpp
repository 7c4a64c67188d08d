// Vehicle spawners in a room: only the master makes vehicles, as room objects, one period apart, never
// while a vehicle stands near.

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleSpawn.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;
using platform::net::Network;

// Both clients carry identical handlers and spawners, so a test can tell what the master does from
// what the other client leaves alone. SetUp creates the handlers that Place then adds points to.
class VehicleSpawnTest : public VehicleRoom {
 protected:
  // Each map has the same spawner at `at`, as a scene would place it.
  void Place(vec3 at, int team = 0) {
    for (auto* w : {alice, bob}) {
      w->MakeCurrent();
      // Looked up after MakeCurrent, as the instance belongs to whichever world is current.
      auto handler = VehicleHandler::instance.get();
      auto& point = w->CreateObject("Vehicle Spawn");
      point.transform().SetPosition(at);
      auto& spawner = point.AddComponent<VehicleSpawn>();
      spawner.VehicleToSpawn = w->resources().LoadContent<platform::Template>("resources/Vehicles/Car");
      // The point starts out not busy. Team 0 stands for the first side and 1 for the second.
      handler->SpawnPoints.push_back({platform::Ref<platform::Transform>(point.transform()), false, team});
    }
  }
  void SetUp() override {
    auto players = Play({{"alice", 1}, {"bob", 2}});
    alice = players[0];
    bob = players[1];
    for (auto* w : {alice, bob}) {
      w->MakeCurrent();
      w->CreateObject("Vehicles").AddComponent<VehicleHandler>();
    }
  }
  static std::vector<VehicleBehaviour*> Cars(platform::TestWorld& w) {
    std::vector<VehicleBehaviour*> cars;
    for (const auto& car : w.FindObjectsOfType<VehicleBehaviour>()) cars.push_back(car.get());
    return cars;
  }
  VehicleSpawn& SpawnerIn(platform::TestWorld& w, size_t i = 0) {
    return *Local(w, VehicleHandler::instance)->SpawnPoints.at(i).point->gameObject().GetComponent<VehicleSpawn>();
  }

  platform::TestWorld* alice = nullptr;  // the master
  platform::TestWorld* bob = nullptr;
};

TEST_F(VehicleSpawnTest, TheMasterSpawnsARoomVehicleEveryPeriodUntilOneStandsThere) {
  Place({0, 0.3f, 20});
  // 9.9 s and then 0.2 s bracket the ten-second period: 594 frames without a vehicle, and by frame
  // 606 there is one.
  StepSeconds(9.9f);
  EXPECT_TRUE(Cars(*alice).empty());
  StepSeconds(0.2f);
  room.Settle();
  for (auto* w : {alice, bob}) {
    auto cars = Cars(*w);
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->view()->owner().actor, 0) << "a room object";
    EXPECT_EQ(cars[0]->teamName, protocol::kTeam1Name) << "the first periodic spawn is for the first side";
  }
  EXPECT_EQ(Cars(*alice)[0]->origin.get(), &SpawnerIn(*alice));
  // The vehicle standing there keeps the spawner quiet, on the master and everywhere else.
  StepSeconds(40);
  room.Settle();
  for (auto* w : {alice, bob}) EXPECT_EQ(Cars(*w).size(), 1u);
  EXPECT_EQ(SpawnerIn(*bob).timer, 0) << "no spawner runs off the master";
}

TEST_F(VehicleSpawnTest, AVehicleWithinTenMetresKeepsTheSpawnerFromSpawning) {
  auto& parked = Spawn<VehicleBehaviour>(*alice, "Car", {0, 0.3f, 0});
  StepSeconds(1);
  // The car was made slightly above the ground, so the distance is measured from where it came to
  // rest.
  vec3 at = parked.transform().position();
  struct Case {
    float distance;
    size_t cars;
  };
  // At 9.9 m the parked car blocks the spawner and stays the only one. At 10.1 m the spawner adds
  // a second.
  for (Case c : {Case{9.9f, 1}, Case{10.1f, 2}}) {
    Place(at + vec3(0, 0, c.distance));
    StepSeconds(10.1f);
    room.Settle();
    EXPECT_EQ(Cars(*bob).size(), c.cars) << c.distance;
    for (auto* w : {alice, bob}) {
      w->MakeCurrent();
      // The old spawner goes before the next case, or it would keep running beside the new one.
      // The list is cleared too, so that no entry refers to a destroyed object.
      for (auto& point : Local(*w, VehicleHandler::instance)->SpawnPoints) w->Destroy(point.point->gameObject());
      Local(*w, VehicleHandler::instance)->SpawnPoints.clear();
    }
  }
}

TEST_F(VehicleSpawnTest, AfterItsVehicleIsDestroyedTheNextSpawnComesAFullPeriodLater) {
  Place({0, 0.3f, 20});
  StepSeconds(10.1f);
  room.Settle();
  ASSERT_EQ(Cars(*alice).size(), 1u);
  // The vehicle is destroyed about five seconds after it appeared. Had the period kept running
  // from the spawn, the next one would come some five seconds later, well inside the 9.5 s that
  // must stay empty.
  StepSeconds(5);
  alice->MakeCurrent();
  Cars(*alice)[0]->GetComponent<VehicleDamage>()->ApplyDamage(1e10f);
  room.Settle();
  ASSERT_TRUE(Cars(*bob).empty());
  StepSeconds(9.5f);
  EXPECT_TRUE(Cars(*alice).empty()) << "the destruction restarted the period";
  StepSeconds(1);
  room.Settle();
  EXPECT_EQ(Cars(*bob).size(), 1u);
}

TEST_F(VehicleSpawnTest, InitializingSpawnsAtEveryPointForItsSideAndLaterSpawnsKeepThatSide) {
  Place({-20, 0.3f, 20}, 0);
  Place({20, 0.3f, 20}, 1);
  alice->MakeCurrent();
  // Called on the master only. It fills both points at once, without waiting for the period.
  Local(*alice, VehicleHandler::instance)->InitializeSpawner();
  room.Settle();
  auto cars = Cars(*bob);
  ASSERT_EQ(cars.size(), 2u);
  // Vehicles are not found in the order of their points, so they are sorted by x: the one at -20
  // comes first, the one at 20 second.
  std::sort(cars.begin(), cars.end(), [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
  EXPECT_EQ(cars[0]->teamName, protocol::kTeam1Name);
  EXPECT_EQ(cars[1]->teamName, protocol::kTeam2Name);
  for (const auto& point : Local(*alice, VehicleHandler::instance)->SpawnPoints) EXPECT_TRUE(point.IsBusy);
  EXPECT_EQ(SpawnerIn(*alice, 1).LastSavedTeam, 1);

  // Once the second point's vehicle is gone, its next vehicle is again the second side's.
  alice->MakeCurrent();
  for (auto* car : Cars(*alice))
    if (car->transform().position().x > 0) car->GetComponent<VehicleDamage>()->ApplyDamage(1e10f);
  StepSeconds(10.1f);
  room.Settle();
  cars = Cars(*bob);
  // One is the untouched vehicle at the first point, the other the replacement at the second.
  ASSERT_EQ(cars.size(), 2u);
  for (auto* car : cars) {
    if (car->transform().position().x > 0) {
      EXPECT_EQ(car->teamName, protocol::kTeam2Name);
    }
  }
}

}  // namespace
}  // namespace game::testing
