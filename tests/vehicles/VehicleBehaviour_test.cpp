// Cars and tanks in a room: driven by their owner and mirrored elsewhere, their engines, leaving them,
// ramming and the end of a vehicle left alone.

#include <gtest/gtest.h>

#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "net/MultiplayerAi.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/car_wheel.h"
#include "platform/vehicles/tank_drivetrain.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;
using platform::net::Network;

// Writes down where a player's character is told to stand.
class TeleportSpy : public platform::Behaviour {
 public:
  std::vector<vec3> points;
  static void Describe(platform::TypeInfo<TeleportSpy>& t) {
    // The spy registers under the protocol's own name for the teleport, so it records the very
    // message the characters are sent, with the point exactly as it arrived.
    t.message(protocol::TeleportPosition.name, &TeleportSpy::TeleportPosition);
  }
  void TeleportPosition(vec3 point) { points.push_back(point); }
};
PLATFORM_COMPONENT(TeleportSpy);

class VehicleBehaviourTest : public CarRoom {
 protected:
  // Gets alice out of the car. The half second is waited first because E is ignored for that long
  // after entering. The ASSERT ends only this helper, so a failed exit is reported but the calling
  // test runs on.
  void Leave() {
    StepSeconds(0.5f);
    Tap(*alice, "E");
    ASSERT_FALSE(car->IsBeingDriven);
  }
  // Finds owner's character as w holds it: the view ID is the same on every client, while the
  // objects differ per world. The view must already have reached w, as the result is dereferenced
  // unchecked.
  platform::GameObject& CopyOfCharacter(platform::TestWorld& w, platform::TestWorld& owner) {
    auto view = Character(owner).GetComponent<platform::net::NetworkView>();
    return Network::Of(w).FindView(view->viewID)->gameObject();
  }

  // The health of owner's character as w sees it.
  float HealthOf(platform::TestWorld& w, platform::TestWorld& owner) {
    return CopyOfCharacter(w, owner).GetComponent<PlayerDamage>()->currentHp;
  }
};

TEST_F(VehicleBehaviourTest, ANewCarStandsWithItsEngineOffOnEveryClient) {
  for (auto* w : {alice, bob}) {
    auto& copy = CopyIn(*w, *car);
    EXPECT_FALSE(copy.controller->engineRunning);
    EXPECT_EQ(copy.kind.actor.get(), &copy.gameObject());
  }
  // Nobody drives: the owner keeps the engine off.
  car->controller->StartEngine();
  // One step has to be enough to undo the start, so an owner that looked at the engine only when
  // the driver changed would fail here.
  room.Step();
  EXPECT_FALSE(car->controller->engineRunning);
  // Only the owner's body is left to the physics. The copy is frozen on every axis because its
  // place comes from the stream, and a simulated body would pull against it.
  EXPECT_EQ(car->r->constraints, platform::RigidbodyConstraints::None);
  EXPECT_EQ(CopyIn(*bob, *car).r->constraints, platform::RigidbodyConstraints::FreezeAll);

  // The engine's sounds are muted while nobody drives, and never louder than the car allows.
  auto sounds = [&](VehicleBehaviour& v) {
    return v.controller->soundContainer()->gameObject().GetComponentsInChildren<platform::AudioSource>(true);
  };
  auto& copy = CopyIn(*bob, *car);
  // With an empty list the loops below would pass without checking a sound, and front() at the end
  // would have nothing to return.
  ASSERT_FALSE(sounds(copy).empty());
  for (const auto& sound : sounds(copy)) EXPECT_TRUE(sound->mute) << sound->name();
  Enter(*car);
  alice->input().SetAxis("Vertical", 1);
  StepSeconds(1);
  for (const auto& sound : sounds(copy)) {
    EXPECT_FALSE(sound->mute) << sound->name();
    EXPECT_LE(sound->volume, copy.MaxAudioVolume) << sound->name();
  }
  EXPECT_TRUE(sounds(copy).front()->isPlaying()) << "the engine runs on every client";
}

TEST_F(VehicleBehaviourTest, ATanksTracksAndEngineReachEveryClient) {
  auto& tank = Spawn<VehicleBehaviour>(*alice, "Tank", {20, 0.3f, 0});
  StepSeconds(1);
  Enter(tank);
  // Full throttle with half steering gives the two inputs different values, so a stream that
  // swapped them, or sent one twice, would show on bob's side.
  alice->input().SetAxis("Vertical", 1);
  alice->input().SetAxis("Horizontal", 0.5f);
  StepSeconds(2);
  room.Settle();
  auto& copy = CopyIn(*bob, tank);
  const auto& ours = *tank.tankController;
  const auto& theirs = *copy.tankController;
  EXPECT_GT(ours.speed, 10);
  // Speed, sound volume and place are compared with a tolerance because the tank keeps moving
  // while the room settles and the copy trails it. The inputs are held constant, so they must
  // arrive exactly.
  EXPECT_NEAR(theirs.speed, ours.speed, 3);
  EXPECT_EQ(theirs.motorInput, 1);
  EXPECT_EQ(theirs.steerInput, 0.5f);
  EXPECT_NEAR(theirs.runningAudioVolume, ours.runningAudioVolume, 0.1f);
  // The sizes are asserted first, so that a copy with a different number of track entries ends the
  // test before one is indexed.
  ASSERT_EQ(theirs.leftTrackRotation.size(), ours.leftTrackRotation.size());
  EXPECT_NE(theirs.leftTrackRotation[0], 0);
  // The copy must not be open to control on bob's client, or his own input could work against the
  // stream.
  EXPECT_FALSE(theirs.canControl);
  EXPECT_LT(platform::math::Distance(copy.transform().position(), tank.transform().position()), 4.0f);
}

TEST_F(VehicleBehaviourTest, ADriverWhoGetsInDuringTheFirstSecondKeepsTheEngineRunning) {
  auto& fresh = Spawn<VehicleBehaviour>(*alice, "Car", {10, 0.3f, 0});
  // The driver enters straight after the spawn, with no time for the car to settle. The 1.5 s that
  // follow carry it past its first second, so a late start-up step that switched the engine off
  // would be caught.
  Enter(fresh);
  StepSeconds(1.5f);
  EXPECT_TRUE(fresh.controller->engineRunning);
}

TEST_F(VehicleBehaviourTest, TheDriverDrivesAndEveryOtherClientFollowsItsStream) {
  Enter(*car);
  auto& copy = CopyIn(*bob, *car);
  alice->input().SetAxis("Vertical", 1);
  StepSeconds(3);
  EXPECT_GT(car->transform().position().z, 15);
  EXPECT_GT(car->controller->speed, 30);
  room.Settle();
  // The bounds on place and speed are wide because the car is still under throttle: the copy shows
  // where it was when the last update was sent, and eases towards that.
  EXPECT_LT(platform::math::Distance(copy.transform().position(), car->transform().position()), 8.0f);
  EXPECT_GT(copy.controller->engineRPM, copy.controller->minEngineRPM);
  EXPECT_NEAR(copy.controller->speed, car->controller->speed, 8);
  EXPECT_EQ(copy.r->constraints, platform::RigidbodyConstraints::FreezeAll);
  // The copy's wheels take the streamed turns of the owner's.
  EXPECT_GT(platform::math::Angle(copy.WheelQuaternions[2], platform::kIdentity), 1.0f);
  // Entry 2 of the streamed turns belongs to the rear left wheel. The check before this one shows
  // that the turn has left identity; without it a wheel that never moved would pass here too.
  EXPECT_LT(platform::math::Angle(copy.controller->RearLeftWheel->wheelModel->rotation(), copy.WheelQuaternions[2]), 0.1f);
  EXPECT_EQ(copy.teamName, protocol::kTeam1Name);

  // The camera turns the turret; looking level the aim ray finds nothing, looking down the ground ahead.
  EXPECT_FALSE(car->CanShoot);
  // Raising x tips the view down far enough for the aim ray to meet the ground. The car has driven
  // along +z, so a hit ahead of it has the larger z.
  Detector(*alice).x = 10;
  room.Step();
  EXPECT_TRUE(car->CanShoot);
  EXPECT_GT(car->lastHitPoint.z, car->transform().position().z + 5);
  EXPECT_NEAR(platform::math::EulerAngles(car->turret->rotation()).y,
              platform::math::EulerAngles(platform::Camera::main(*alice)->transform().rotation()).y, 1);

  // A copy moves a tenth of the way to the streamed position each frame.
  alice->input().SetAxis("Vertical", 0);
  // The throttle is let go and Space held for four seconds so that the car stands still. The
  // distances measured below hold only while the streamed position no longer moves.
  alice->input().Hold("Space");
  StepSeconds(4);
  room.Settle();
  vec3 target = copy.remotePos;
  copy.transform().SetPosition(target + vec3(10, 0, 0));
  room.Step();
  // The copy starts 10 away and covers a tenth of what is left in each frame: 10 × 0.9 = 9 after
  // the first step, and 9 × 0.9 = 8.1 after the second.
  EXPECT_NEAR(copy.transform().position().x - target.x, 9, 0.05f);
  room.Step();
  EXPECT_NEAR(copy.transform().position().x - target.x, 8.1f, 0.05f);
}

TEST_F(VehicleBehaviourTest, LeavingPutsTheDriverBesideTheVehicleOnEveryClient) {
  // The spies go on before the drive, one on alice's own character and one on bob's copy of it, so
  // that every teleport sent to either is counted.
  auto& spy = Character(*alice).AddComponent<TeleportSpy>();
  auto& bobsSpy = CopyOfCharacter(*bob, *alice).AddComponent<TeleportSpy>();
  Enter(*car);
  StepSeconds(0.3f);
  Tap(*alice, "E");
  EXPECT_TRUE(car->IsBeingDriven) << "E within half a second of entering";
  Local(*alice, IngameInterface::instance)->curScreen = 1;
  // Together with the earlier 0.3 s this passes the half second after entering, so only the open
  // menu can be what refuses the next E.
  StepSeconds(0.3f);
  Tap(*alice, "E");
  EXPECT_TRUE(car->IsBeingDriven) << "E while a menu is open";
  Local(*alice, IngameInterface::instance)->curScreen = -1;

  // The exit point is worked out from the car's pose before the tap: 2 up and 5 to the car's left.
  // Reading the pose later would let any movement of the car shift the expected point.
  vec3 at = car->transform().position(), right = car->transform().right();
  Tap(*alice, "E");
  ASSERT_FALSE(car->IsBeingDriven);
  VehicleDetector& detector = Detector(*alice);
  EXPECT_EQ(detector.mode, VehicleDetector::CameraMode::FPS);
  EXPECT_EQ(detector.CurrentVehicle, nullptr);
  EXPECT_TRUE(detector.controller->enabled());
  EXPECT_TRUE(detector.mouseLook->enabled());
  EXPECT_EQ(detector.transform().localPosition(), detector.OriginalPos);
  // Where the seat call puts the driver on every client, to drop from there.
  EXPECT_LT(platform::math::Distance(Character(*alice).transform().position(), at + 2.0f * platform::axis::up - 5.0f * right),
            0.3f);
  EXPECT_EQ(Local(*alice, AmmoDisplay::instance)->mode, AmmoDisplayMode::Player);
  EXPECT_EQ(car->gameObject().layer(), 0);
  EXPECT_EQ(car->PlayerInside, nullptr);
  room.Settle();
  for (auto* s : {&spy, &bobsSpy}) {
    // Exactly one call per client is expected; a second teleport would put the driver back after
    // he had begun to walk. The character above has 0.3 to spare because it already falls, while
    // the point in the message must match within 0.05.
    ASSERT_EQ(s->points.size(), 1u);
    EXPECT_LT(platform::math::Distance(s->points[0], at + 2.0f * platform::axis::up - 5.0f * right), 0.05f);
  }
  EXPECT_FALSE(CopyIn(*bob, *car).IsBeingDriven);
  EXPECT_FALSE(car->controller->engineRunning);
}

TEST_F(VehicleBehaviourTest, AVehicleLeftAloneForTwentySecondsInAllDestroysItselfIntoAWreck) {
  Enter(*car);
  Leave();
  // Only time without a driver counts, and driving neither adds to it nor clears it: 15 s here and
  // 4.5 s after the second exit make 19.5 s, and one more second passes the limit of 20. The 30 s
  // at the wheel must not matter.
  StepSeconds(15);
  Enter(*car);
  StepSeconds(30);
  Leave();
  // The ID is kept because the car is destroyed before the last checks, and car must not be used
  // after that.
  int view = car->view()->viewID;
  StepSeconds(4.5f);
  EXPECT_TRUE(Network::Of(*bob).FindView(view)) << "19.5 s undriven so far";
  StepSeconds(1);
  room.Settle();
  for (auto* w : {alice, bob}) {
    EXPECT_FALSE(Network::Of(*w).FindView(view));
    int wrecks = 0;
    for (const auto& view : w->FindObjectsOfType<platform::net::NetworkView>())
      wrecks += view->gameObject().name() == "Wreck" ? 1 : 0;
    // One wreck per client shows that it was made once for the room; had each client made its own,
    // every world would hold several.
    EXPECT_EQ(wrecks, 1);
  }
  EXPECT_EQ(alice->log().Count("Destroying Vehicle because of inactivity"), 1);
}

TEST_F(VehicleBehaviourTest, RammingHurtsEnemiesAndBotsAsBulletsDoButNotTeamMates) {
  // A bot standing ahead of the car, on every client.
  std::vector<MultiplayerAi*> bots;
  for (auto* w : {alice, bob, carol}) {
    w->MakeCurrent();
    auto& bot = w->CreateObject("Bot");
    // Asleep until its view has the id the scene would give it.
    bot.SetActive(false);
    bot.transform().SetPosition({0, 1, 3.4f});
    // Each world builds its own bot, and the shared ID 40 is what makes them one object to the
    // network, so that damage dealt on one client reaches the others.
    bot.AddComponent<platform::net::NetworkView>().viewID = 40;
    bot.AddComponent<platform::BoxCollider>().size = {1, 2, 0.5f};
    bots.push_back(&bot.AddComponent<MultiplayerAi>());
    bot.SetActive(true);
  }
  room.Settle();
  Enter(*car);
  // Setting the speed directly, rather than by throttle, makes the damage predictable: it comes
  // out close to the speed at impact, so 12.5 costs the bot between 11 and 13 of its 100 health.
  car->r->SetVelocity(car->transform().forward() * 12.5f);
  StepSeconds(0.5f);
  room.Settle();
  int dealt = 100 - bots[0]->health;
  EXPECT_GE(dealt, 11);
  EXPECT_LE(dealt, 13);
  for (auto* bot : bots) EXPECT_EQ(bot->health, 100 - dealt);

  // Players: bob (the other side) is hurt, carol (the driver's side) is not.
  for (auto* w : {alice, bob, carol}) {
    w->MakeCurrent();
    // The bots stood where the next victims are placed and would take the blow in their stead.
    if (auto bot = w->Find("Bot")) w->Destroy(*bot);
  }
  struct Case {
    platform::TestWorld* victim;
    bool hurt;
  };
  for (Case c : {Case{carol, false}, Case{bob, true}}) {
    car->transform().SetPositionAndRotation({0, 0.3f, 0}, platform::kIdentity);
    car->r->SetVelocity(vec3(0));
    // The car is put back and given time to settle before the victim steps in front of it, so that
    // the only contact is the run that is measured.
    StepSeconds(1);
    // The victim stands in the car's way, and every client's copy follows him there.
    Character(*c.victim).transform().SetPosition({0, 0, 3.5f});
    StepSeconds(1);
    // Health is read in bob's world for both victims, so for carol this is the value that has
    // reached another client. Taking the difference keeps earlier losses out of the result.
    float before = HealthOf(*bob, *c.victim);
    car->r->SetVelocity(car->transform().forward() * 12.5f);
    StepSeconds(0.5f);
    room.Settle();
    float lost = before - HealthOf(*bob, *c.victim);
    if (c.hurt) {
      EXPECT_NEAR(lost, 12.5f, 1.5f);
    } else {
      EXPECT_EQ(lost, 0);
    }
    Character(*c.victim).transform().SetPosition({-8, 0, 8});  // out of the way of the next run
  }
}

}  // namespace
}  // namespace game::testing
