// The online map's own vehicles as they stand parked on the master, which runs them: once at rest they sleep
// and their wheels stop feeling for the ground, and a tank that runs into one, a shell that strikes it or a
// driver who gets in has it moving again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/online_match.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;

class ParkedVehicles : public OnlineMatch {
 protected:
  void SetUp() override {
    configureRoom = [](ConnectMenu& menu) { menu.maxAi = 0; };
    host = &Play("alice", 1);
    StepSeconds(3);  // the spawned vehicles come down onto their wheels and settle
    car = Vehicle("Car");
    tank = Vehicle("Tank");
    ASSERT_TRUE(car && tank);
  }

  DrivableVehicle* Vehicle(const std::string& name) {
    host->MakeCurrent();
    for (const auto& vehicle : host->FindObjectsOfType<DrivableVehicle>())
      if (vehicle->gameObject().name() == name) return vehicle.get();
    return nullptr;
  }
  static platform::Rigidbody& Body(DrivableVehicle& vehicle) { return *vehicle.GetComponent<platform::Rigidbody>(); }
  // The fastest the vehicle went over that many seconds.
  float TopSpeed(DrivableVehicle& vehicle, float seconds) {
    float top = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      top = std::max(top, platform::math::Magnitude(Body(vehicle).velocity()));
    }
    return top;
  }

  platform::TestWorld* host = nullptr;
  DrivableVehicle* car = nullptr;
  DrivableVehicle* tank = nullptr;
};

TEST_F(ParkedVehicles, AParkedVehicleSleepsWhereItStandsUntilSomethingStrikesIt) {
  struct Case {
    const char* what;
    std::function<void()> strike;
    float minSpeed;  // metres per second the car reaches from it
  };
  const std::vector<Case> cases = {
      {"a tank runs into its back",
       [this] {
         const platform::Transform& at = car->transform();
         tank->transform().SetPositionAndRotation(at.position() - at.forward() * 5.6f, at.rotation());
         Body(*tank).SetVelocity(at.forward() * 6.0f);
       },
       1},
      {"a shell strikes its side",
       [this] {
         const platform::Transform& at = car->transform();
         vec3 from = at.position() + at.up() * 0.5f - at.right() * 8.0f;
         host->MakeCurrent();
         ASSERT_TRUE(platform::net::Network::Of(*host).Instantiate("Vehicles/Shell", from,
                                                                      platform::math::LookRotation(at.right())));
       },
       0.002f},  // a 2 kg shell only rocks a car of 1200 kg
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (DrivableVehicle* vehicle : {car, tank})
      EXPECT_TRUE(Body(*vehicle).IsSleeping()) << vehicle->gameObject().name() << " is not at rest";
    float groundClearance = car->transform().position().y;
    c.strike();
    EXPECT_GT(TopSpeed(*car, 1), c.minSpeed) << "the car took no push";
    EXPECT_FALSE(Body(*car).IsSleeping()) << "the car sleeps through it";
    StepSeconds(4);
    EXPECT_NEAR(car->transform().position().y, groundClearance, 0.05f) << "the car no longer stands on its wheels";
    EXPECT_TRUE(Body(*car).IsSleeping()) << "the car never comes to rest again";
  }
}

TEST_F(ParkedVehicles, ACarThatSleptDrivesOffWithThePlayerWhoGetsIn) {
  ASSERT_TRUE(Body(*car).IsSleeping());
  platform::GameObject& alice = *CharacterOf(*host, "alice");
  StandBeside(alice, *car);
  host->input().Hold("E");
  StepSeconds(0.35f);
  host->input().Release("E");
  ASSERT_TRUE(StepUntil([&] { return car->IsBeingDriven; }, 120));
  vec3 start = car->transform().position();
  host->input().Hold("W");
  StepSeconds(1.5f);
  host->input().Release("W");
  EXPECT_GT(platform::math::Distance(car->transform().position(), start), 4) << "held W does not move the car";
}

}  // namespace
}  // namespace game::testing
