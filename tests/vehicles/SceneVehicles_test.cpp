// The online map's own vehicles, made by its spawners, as the players of one room see them: a wreck, by
// inactivity or by damage, goes from every client and stays gone for players who join later.

#include <gtest/gtest.h>

#include "match/online_match.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleDamage.h"

namespace game::testing {
namespace {

class SceneVehicles : public OnlineMatch {
 protected:
  static DrivableVehicle* Vehicle(platform::TestWorld& w, const std::string& name) {
    for (const auto& vehicle : w.FindObjectsOfType<DrivableVehicle>(true))
      if (vehicle->gameObject().name() == name) return vehicle.get();
    return nullptr;
  }
};

TEST_F(SceneVehicles, AWreckedVehicleGoesFromEveryClientAndNeverReachesALateJoiner) {
  struct Case {
    const char* how;
    std::function<void(platform::TestWorld& master, platform::TestWorld& other)> wreck;
    float seconds;
  };
  const std::vector<Case> cases = {
      {"left standing after a drive",
       [](platform::TestWorld& master, platform::TestWorld&) {
         master.MakeCurrent();
         Vehicle(master, "Car")->PlayerEnteredAtLeastOneTime = true;
       },
       22},
      {"blown up by another player's blast",
       [](platform::TestWorld&, platform::TestWorld& other) {
         other.MakeCurrent();
         Vehicle(other, "Car")->GetComponent<VehicleDamage>()->ApplyDamage(1e6f);
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    roomName.clear();
    worlds.clear();
    auto& alice = Play("alice", 1);
    auto& bob = Play("bob", 2);
    ASSERT_TRUE(Vehicle(bob, "Car"));
    c.wreck(alice, bob);
    StepSeconds(c.seconds);
    for (auto* w : {&alice, &bob}) {
      EXPECT_FALSE(Vehicle(*w, "Car")) << "a wreck stands on a client";
      EXPECT_TRUE(Vehicle(*w, "Tank")) << "only that vehicle went";
    }
    auto& carol = Enter("carol");
    Step(10);
    EXPECT_FALSE(Vehicle(carol, "Car")) << "the late joiner finds the wreck";
    EXPECT_TRUE(Vehicle(carol, "Tank"));
  }
}

}  // namespace
}  // namespace game::testing
