// The helicopter in a room: flown by its owner and mirrored elsewhere, left in the air or parked, and its end
// when left alone.

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/helicopter_flight_model.h"
#include "platform/vehicles/rotor_spinner.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;
using platform::net::Network;

// Flies one helicopter in a room of two clients, where alice is the pilot and bob only watches.
// SetUp leaves alice seated with the helicopter still on the ground, so each test begins with a
// driven vehicle and gets out by tapping E again. The tests read the state on alice's side first,
// let the room settle so that it reaches bob, and then compare his copy with it.
class HelicopterBehaviourTest : public VehicleRoom {
 protected:
  void SetUp() override {
    auto players = Play({{"alice", 1}, {"bob", 2}});
    alice = players[0];
    bob = players[1];
    heli = &Spawn<HelicopterBehaviour>(*alice, "Helicopter", {0, 0.2f, 0});
    // Spawned slightly above the ground, the helicopter gets a second to come to rest before alice
    // walks up to it.
    StepSeconds(1);
    Approach(*alice, *heli);
    Tap(*alice, "E");
  }
  // Letting go of Space does not bring the engine back to hovering: after a climb the force is
  // still above hoverEngineForce. A test that wants the climb to end has to set the force itself.
  void ClimbFor(float seconds) {
    alice->input().Hold("Space");
    StepSeconds(seconds);
    alice->input().Release("Space");
  }

  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
  HelicopterBehaviour* heli = nullptr;
};

TEST_F(HelicopterBehaviourTest, ThePilotFliesItAndEveryOtherClientSeesItClimbWithItsRotorsTurning) {
  ASSERT_TRUE(heli->IsBeingDriven);
  VehicleDetector& detector = Detector(*alice);
  EXPECT_EQ(detector.mode, VehicleDetector::CameraMode::HelicopterChase);
  EXPECT_EQ(heli->gameObject().layer(), 2);
  EXPECT_EQ(heli->controller->mainRotor->gameObject().layer(), 0) << "only the helicopter's own object";
  EXPECT_TRUE(heli->GetComponent<platform::AudioSource>()->isPlaying());
  ClimbFor(5);
  EXPECT_GT(heli->transform().position().y, 5);
  float force = heli->controller->EngineForce();
  EXPECT_GT(force, heli->controller->hoverEngineForce);
  room.Settle();

  auto& copy = CopyIn(*bob, *heli);
  // The margin is wide because the helicopter is still climbing and the copy trails behind it.
  EXPECT_NEAR(copy.transform().position().y, heli->transform().position().y, 4);
  // The force was read before the room settled and must arrive unchanged, so no margin is given.
  // The rotor's speed follows from it as 80 times the force.
  EXPECT_EQ(copy.controller->EngineForce(), force);
  EXPECT_EQ(copy.controller->mainRotor->speed, 80 * force);
  // With its body frozen, bob's own physics cannot pull the copy away from where the pilot has it.
  EXPECT_EQ(copy.r->constraints, platform::RigidbodyConstraints::FreezeAll);
  float angle = copy.controller->mainRotor->angle;
  room.Step();
  EXPECT_NE(copy.controller->mainRotor->angle, angle);
  EXPECT_TRUE(copy.GetComponent<platform::AudioSource>()->isPlaying());

  // The camera keeps within 50 degrees of the heading and 80 up or down.
  detector.y = 70;
  detector.x = -100;
  room.Step();
  EXPECT_EQ(detector.y, 50);
  EXPECT_EQ(detector.x, -80);
}

TEST_F(HelicopterBehaviourTest, LeftInTheAirItFallsAndStaysPutOnceItStandsOnTheGround) {
  ClimbFor(4);
  heli->controller->SetEngineForce(heli->controller->hoverEngineForce);
  StepSeconds(1);
  vec3 at = heli->transform().position(), right = heli->transform().right();
  ASSERT_GT(at.y, 4);
  StepSeconds(0.5f);
  // Read again right before getting out, because the helicopter is still moving and the exit point
  // is measured from where it is at that moment.
  at = heli->transform().position();
  Tap(*alice, "E");
  ASSERT_FALSE(heli->IsBeingDriven);
  // The pilot steps out 5 m to the left and 2 m above the helicopter's position. The 0.6 m allows
  // for movement while the key is handled.
  EXPECT_LT(platform::math::Distance(Character(*alice).transform().position(), at + 2.0f * platform::axis::up - 5.0f * right), 0.6f);
  EXPECT_EQ(heli->controller->EngineForce(), 0);
  // Free in the air so that it can fall; it is frozen only after it stands on the ground, as
  // checked below.
  EXPECT_EQ(heli->r->constraints, platform::RigidbodyConstraints::None);

  StepSeconds(4);
  EXPECT_TRUE(heli->Grounded());
  EXPECT_EQ(heli->r->constraints, platform::RigidbodyConstraints::FreezeAll);
  vec3 parked = heli->transform().position();
  StepSeconds(2);
  EXPECT_LT(platform::math::Distance(heli->transform().position(), parked), 0.01f);
  EXPECT_FALSE(heli->GetComponent<platform::AudioSource>()->isPlaying());

  room.Settle();
  auto& copy = CopyIn(*bob, *heli);
  EXPECT_FALSE(copy.IsBeingDriven);
  EXPECT_EQ(copy.controller->EngineForce(), 0);
  EXPECT_EQ(copy.controller->mainRotor->speed, 0);
  EXPECT_EQ(copy.GetComponent<platform::AudioSource>()->pitch, 0) << "a stopped engine is silent";
  EXPECT_LT(platform::math::Distance(copy.transform().position(), parked), 0.5f);
}

TEST_F(HelicopterBehaviourTest, TenSecondsLeftAloneAfterItsFirstFlightDestroyIt) {
  StepSeconds(0.6f);
  Tap(*alice, "E");
  ASSERT_FALSE(heli->IsBeingDriven);
  // The number is kept because heli points to an object that no longer exists by the end of the
  // test.
  int view = heli->view()->viewID;
  // 9.8 s stays just short of the limit, and the 0.4 s after the check brings the total to 10.2 s,
  // just past it.
  StepSeconds(9.8f);
  EXPECT_TRUE(Network::Of(*alice).FindView(view));
  StepSeconds(0.4f);
  room.Settle();
  EXPECT_FALSE(Network::Of(*alice).FindView(view));
  EXPECT_FALSE(Network::Of(*bob).FindView(view));
  EXPECT_TRUE(alice->log().Contains("Destroying Vehicle because of inactivity"));
}

}  // namespace
}  // namespace game::testing
