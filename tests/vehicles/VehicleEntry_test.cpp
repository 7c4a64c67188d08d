// Entering vehicles on foot: the interaction ray, its prompts and rules, and the network ownership a
// driver takes over.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/IngameFeedback.h"
#include "core/LevelRequirement.h"
#include "hud/AmmoDisplay.h"
#include "net/PlayerNetworkController.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/car_drivetrain.h"
#include "player/FPSMouseLook.h"
#include "weapons/WeaponManager.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::net::Network;

// No car is set up here: each test picks its players and spawns its own vehicles, because the
// client that spawns one owns it, and ownership decides how entry goes.
class VehicleEntryTest : public VehicleRoom {};

TEST_F(VehicleEntryTest, TheRayOffersAnOwnVehicleAndESeatsThePlayerAtOnce) {
  auto players = Play({{"alice", 1}, {"bob", 2}});
  auto &alice = *players[0], &bob = *players[1];
  auto& car = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 0});
  StepSeconds(1);
  Approach(alice, car);
  room.Step(2);
  EXPECT_EQ(Notice(alice), "[E] To Enter");

  // Alice's client spawned the car and so owns it. No handover is needed, and all the checks up to
  // the settling hold right after the key press.
  Tap(alice, "E");
  VehicleDetector& detector = Detector(alice);
  EXPECT_EQ(detector.mode, VehicleDetector::CameraMode::VehicleChase);
  EXPECT_EQ(detector.CurrentVehicle.get(), &car.transform());
  EXPECT_EQ(detector.VehicleForwardOffset, car.CameraForwardOffset);
  EXPECT_TRUE(car.IsBeingDriven);
  EXPECT_EQ(car.PlayerInside.get(), &Character(alice));
  EXPECT_EQ(car.teamName, protocol::kTeam1Name) << "stealing is allowed: the car takes the driver's side";
  EXPECT_FALSE(detector.controller->enabled());
  EXPECT_FALSE(detector.mouseLook->enabled());
  EXPECT_EQ(Local(alice, AmmoDisplay::instance)->mode, AmmoDisplayMode::Vehicle);
  EXPECT_EQ(car.gameObject().layer(), 2);
  // The turret is an object of its own, so its layer has to change along with the car's.
  EXPECT_EQ(car.turret->gameObject().layer(), 2);
  EXPECT_TRUE(car.controller->engineRunning);

  room.Settle();
  auto& copy = CopyIn(bob, car);
  EXPECT_TRUE(copy.IsBeingDriven);
  EXPECT_TRUE(copy.controller->engineRunning);
  EXPECT_EQ(copy.PlayerInside, nullptr) << "only the driver's own client records the driver";
  // Being driven does not free the copy: bob's client still only follows the stream.
  EXPECT_EQ(copy.r->constraints, platform::RigidbodyConstraints::FreezeAll);
}

TEST_F(VehicleEntryTest, AVehicleOwnedElsewhereIsTakenOverAndSeatsItsNewDriverOneSecondLater) {
  auto players = Play({{"alice", 1}, {"bob", 2}});
  auto &alice = *players[0], &bob = *players[1];
  // Spawning in bob's world makes him the owner, so alice meets a copy and has to take the view
  // over before she can sit.
  auto& bobsCar = Spawn<VehicleBehaviour>(bob, "Car", {0, 0.3f, 0});
  StepSeconds(1);
  auto& car = CopyIn(alice, bobsCar);
  ASSERT_FALSE(car.view()->isMine());
  Approach(alice, car);
  Tap(alice, "E");
  // The test looks twice, at 0.5 s and at 1.05 s, on either side of the one-second wait: first the
  // view is hers but the seat is still empty, then she sits.
  StepSeconds(0.5f);
  EXPECT_TRUE(car.view()->isMine()) << "the view changes hands at once";
  EXPECT_EQ(Detector(alice).mode, VehicleDetector::CameraMode::FPS);
  EXPECT_FALSE(car.IsBeingDriven);
  StepSeconds(0.55f);
  EXPECT_EQ(Detector(alice).mode, VehicleDetector::CameraMode::VehicleChase);
  EXPECT_TRUE(car.IsBeingDriven);
  EXPECT_EQ(car.teamName, protocol::kTeam1Name);
  room.Settle();
  // After the handover bobsCar is the copy, so it has to learn the driver and the side from
  // alice's client.
  EXPECT_TRUE(bobsCar.IsBeingDriven);
  EXPECT_EQ(bobsCar.teamName, protocol::kTeam1Name);
  EXPECT_EQ(bobsCar.r->constraints, platform::RigidbodyConstraints::FreezeAll) << "bob no longer simulates it";
}

TEST_F(VehicleEntryTest, OfTwoPlayersPressingEInTheSameSecondOnlyTheOneWhoEndsWithTheVehicleSits) {
  auto players = Play({{"alice", 1}, {"bob", 2}, {"carol", 1}});
  auto &alice = *players[0], &bob = *players[1], &carol = *players[2];
  auto& bobsCar = Spawn<VehicleBehaviour>(bob, "Car", {0, 0.3f, 0});
  StepSeconds(1);
  Approach(alice, CopyIn(alice, bobsCar));
  Approach(carol, CopyIn(carol, bobsCar));
  room.Step();
  // Both keys are pressed before the room takes its next step, so neither client can have heard of
  // the other's claim when it makes its own.
  alice.input().Tap("E");
  carol.input().Tap("E");
  room.Step();
  StepSeconds(1.5f);
  int seated = 0;
  for (auto* w : {&alice, &carol}) {
    auto& copy = CopyIn(*w, bobsCar);
    bool sits = Detector(*w).mode == VehicleDetector::CameraMode::VehicleChase;
    seated += sits ? 1 : 0;
    // Who wins is left open. What must hold on each client is that the seated player owns the
    // view, and that the other one can still walk.
    EXPECT_EQ(sits, copy.view()->isMine());
    EXPECT_EQ(Character(*w).GetComponent<platform::CharacterController>()->enabled(), !sits);
  }
  // The checks in the loop would also pass if nobody sat, so the count is needed as well.
  EXPECT_EQ(seated, 1);
}

TEST_F(VehicleEntryTest, WithoutStealingOnlyTheVehiclesOwnSideSeesItAndWithStealingItTakesTheDriversSide) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& car = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 0});
  car.teamName = protocol::kTeam2Name;
  Local(alice, RoomMultiplayerMenu::instance)->AllowVehicleStealing = false;
  StepSeconds(1);
  Approach(alice, car);
  room.Step(2);
  EXPECT_EQ(Notice(alice), "");
  Tap(alice, "E");
  // The wait is longer than the one second that a seat after a handover takes, so an entry that
  // was merely delayed would be noticed.
  StepSeconds(1.2f);
  EXPECT_FALSE(car.IsBeingDriven);

  car.teamName = protocol::kTeam1Name;
  room.Step();
  EXPECT_EQ(Notice(alice), "[E] To Enter");
  Tap(alice, "E");
  EXPECT_TRUE(car.IsBeingDriven);
}

TEST_F(VehicleEntryTest, AnotherActiveVehicleOfTheSameKindRefusesEntry) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& first = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 0});
  auto& second = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 20});
  auto& table = Local(alice, RoomMultiplayerMenu::instance)->ActiveVehicles;
  // The list of active kinds is filled before the cars have run a step. The tank comes first, so a
  // lookup that took the first entry instead of comparing names would miss the car's.
  table.push_back(VehicleKind{"Tank", {}});
  table.push_back(VehicleKind{"Car", {}});
  StepSeconds(1);
  // The car that started last is its kind's actor.
  Approach(alice, first);
  Tap(alice, "E");
  EXPECT_FALSE(first.IsBeingDriven);
  EXPECT_EQ(Notice(alice), "Your other Vehicle is still active!");
  StepSeconds(1.1f);
  // The second car is its kind's actor itself, so it does not stand in its own way and may be
  // entered.
  Approach(alice, second);
  Tap(alice, "E");
  EXPECT_TRUE(second.IsBeingDriven);
}

TEST_F(VehicleEntryTest, ARankTooLowShowsTheRequirementEveryFrameAndEntersNothing) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& car = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 0});
  car.gameObject().AddComponent<LevelRequirement>().Level = 10;
  alice.MakeCurrent();
  auto& auth = alice.CreateObject("Auth").AddComponent<Authentication>();
  // The account is one rank short of the 10 required. Later it is raised to exactly 10, which must
  // be enough.
  auth.MyAccount = Account{};
  auth.MyAccount->level(9);
  StepSeconds(1);
  Approach(alice, car);
  for (int i = 0; i < 3; ++i) {
    // The message is closed before each press, so the text checked can only have come from that
    // press and not be left over from the one before.
    Local(alice, IngameFeedback::instance)->CloseFeedback();
    Tap(alice, "E");
    EXPECT_EQ(Notice(alice), "Cannot use until Rank 10");
  }
  EXPECT_FALSE(car.IsBeingDriven);

  auth.MyAccount->level(10);
  // At 60 steps per second this is a little over a second, after which the prompt has to stand
  // where the refusal was.
  room.Step(70);
  EXPECT_EQ(Notice(alice), "[E] To Enter");
  Tap(alice, "E");
  EXPECT_TRUE(car.IsBeingDriven);
}

TEST_F(VehicleEntryTest, EDoesNothingWhileTheWeaponReloadsOrJustAfterLeaving) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& car = Spawn<VehicleBehaviour>(alice, "Car", {0, 0.3f, 0});
  StepSeconds(1);
  VehicleDetector& detector = Detector(alice);
  ASSERT_TRUE(detector.wepManager);
  auto& gun = alice.CreateObject("Gun").AddComponent<WeaponScript>();
  // A gun made by hand is put in as the selected weapon, so that the test can switch reloading on
  // and off itself.
  detector.wepManager->SelectedWeapon = platform::Ref<WeaponScript>(gun);
  Approach(alice, car);
  gun.isReload = true;
  Tap(alice, "E");
  EXPECT_FALSE(car.IsBeingDriven);
  gun.isReload = false;

  // Only the reload flag has changed since the refused press, so it alone must have kept her out.
  Tap(alice, "E");
  ASSERT_TRUE(car.IsBeingDriven);
  // This passes the half second after entering in which E does not let the driver out.
  StepSeconds(0.6f);
  Tap(alice, "E");
  ASSERT_FALSE(car.IsBeingDriven);
  Approach(alice, car);
  // 0.15 s is too short after leaving. The 0.1 s added later brings it to the required 0.25 s, and
  // the frames the presses take carry it past.
  StepSeconds(0.15f);
  Tap(alice, "E");
  EXPECT_FALSE(car.IsBeingDriven) << "0.25 s must pass after leaving";
  StepSeconds(0.1f);
  Tap(alice, "E");
  EXPECT_TRUE(car.IsBeingDriven);
}

}  // namespace
}  // namespace game::testing
