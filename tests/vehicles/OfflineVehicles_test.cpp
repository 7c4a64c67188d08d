// Vehicles outside a room, on the vehicle test map: every network view is this client's, so the player
// enters, drives and leaves them as a room's owner would, and their calls run here.

#include <gtest/gtest.h>

#include "core/IngameFeedback.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "platform/camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/helicopter_flight_model.h"
#include "platform/vehicles/tank_drivetrain.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

// Drives the car, the tank and the helicopter of the test map in a single world with no room
// behind it. Each vehicle test gets in with Enter, steers through the world's input while time is
// stepped, and most get out again with Leave. Enter and Leave both go through Press and check
// IsBeingDriven, so a test can rely on who is at the controls. The last test shows the opposite
// case, a buy station that the vehicles' interaction must not touch outside a room.
class OfflineVehiclesTest : public ::testing::Test {
 protected:
  OfflineVehiclesTest() {
    world.MakeCurrent();
    EXPECT_TRUE(world.Load("scenes/VehicleTestMap"));
    // Past the second after which a new car's engine goes off.
    world.StepSeconds(1.5f);
  }
  platform::GameObject& Player() { return *world.FindWithTag("Player"); }
  VehicleDetector& Detector() { return *VehicleDetector::instance.get(); }
  void Enter(DrivableVehicle& vehicle) {
    StandBeside(Player(), vehicle);
    Press("E");
    ASSERT_TRUE(vehicle.IsBeingDriven);
  }
  // Two frames pass after the tap, so that it has taken effect before the caller checks anything.
  void Press(const char* key) {
    world.input().Tap(key);
    world.StepFrames(2);
  }
  void Leave(DrivableVehicle& vehicle) {
    world.StepSeconds(0.5f);
    Press("E");
    ASSERT_FALSE(vehicle.IsBeingDriven);
  }

  platform::TestWorld world;
};

TEST_F(OfflineVehiclesTest, ACarIsEnteredDrivenAndLeftWithItsCallsRunningHere) {
  auto& car = world.Find<VehicleBehaviour>();
  ASSERT_TRUE(VehicleDetector::instance.get());
  EXPECT_TRUE(car.view()->isMine());
  EXPECT_TRUE(car.enabled());
  Enter(car);
  EXPECT_EQ(Detector().mode, VehicleDetector::CameraMode::VehicleChase);
  EXPECT_TRUE(car.controller->engineRunning);
  EXPECT_EQ(car.PlayerInside.get(), &Player());

  platform::vec3 start = car.transform().position();
  world.input().SetAxis("Vertical", 1);
  world.StepSeconds(3);
  world.input().SetAxis("Vertical", 0);
  EXPECT_GT(car.transform().position().z - start.z, 15);
  // The chase camera sits behind the car's turret at the car's offsets.
  const platform::Transform& turret = *car.turret;
  // The distance back follows the turret's own forward, while the height is taken along the
  // world's up, so a tilted turret does not tilt the height as well.
  platform::vec3 chase = turret.position() - car.CameraForwardOffset * turret.forward() + car.CameraVerticalOffset * platform::axis::up;
  EXPECT_LT(platform::math::Distance(Detector().transform().position(), chase), 0.5f);

  // Space is the handbrake: the car is brought to a stop before its driver gets out.
  world.input().Hold("Space");
  world.StepSeconds(3);
  world.input().Release("Space");
  Leave(car);
  EXPECT_EQ(Detector().mode, VehicleDetector::CameraMode::FPS);
  EXPECT_EQ(car.PlayerInside, nullptr) << "the buffered notice ran here";
  EXPECT_FALSE(car.controller->engineRunning);
}

TEST_F(OfflineVehiclesTest, TheChaseCameraKeepsItsLimitsAndZoomsWhileAiming) {
  auto& car = world.Find<VehicleBehaviour>();
  Enter(car);
  VehicleDetector& detector = Detector();
  auto camera = platform::Camera::main(world);
  ASSERT_TRUE(camera);
  EXPECT_EQ(detector.originalFoV, 60);
  struct Case {
    float pitch, kept;
  };
  // The pitch is held between -80 and 20, so -100 becomes -80, 30 becomes 20, and 5 lies inside
  // and stays.
  for (Case c : {Case{-100, -80}, Case{30, 20}, Case{5, 5}}) {
    detector.x = c.pitch;
    world.StepFrames(1);
    EXPECT_EQ(detector.x, c.kept);
  }
  // The value is neither limited nor wrapped round to 40, unlike the helicopter's camera, which is
  // held to 50 degrees either side.
  detector.y = 400;
  world.StepFrames(1);
  EXPECT_EQ(detector.y, 400) << "a car's camera turns all the way round";

  // Set by hand so that the single frame below starts from a known value: a quarter of the 30
  // degrees to go leaves 52.5.
  camera->fieldOfView = 60;
  // One tap is enough: aiming stays on afterwards, as the full second of zooming below needs.
  world.input().TapMouseButton(1);
  world.StepFrames(1);
  EXPECT_EQ(detector.CurrentAim, 1);
  // A quarter of the way at 60 frames a second.
  EXPECT_NEAR(camera->fieldOfView, 60 - 30 * 0.25f, 0.01f);
  // With a quarter of the remaining gap closed each frame, the 22.5 degrees still to go shrink to
  // almost nothing within 60 frames.
  world.StepSeconds(1);
  EXPECT_NEAR(camera->fieldOfView, 30, 0.1f);
  const platform::Transform& turret = *car.turret;
  // Aiming uses a second set of offsets, which also moves the camera to the turret's left.
  platform::vec3 aimed = turret.position() - car.AltCameraForwardOffset * turret.forward() -
                         car.AltCameraHorizontalOffset * turret.right() + car.AltCameraVerticalOffset * platform::axis::up;
  EXPECT_LT(platform::math::Distance(detector.transform().position(), aimed), 0.05f);
}

TEST_F(OfflineVehiclesTest, ATankDrivesAndTurnsOnItsTracks) {
  // Cars and tanks share VehicleBehaviour and differ here in whether tankController is set. The
  // search starts from whichever vehicle is found first and moves to one with tracks; the ASSERT
  // after the loop stops the test before a missing controller is used.
  auto& tank = world.Find<VehicleBehaviour>(), *tankBehaviour = &tank;
  for (const auto& v : world.FindObjectsOfType<VehicleBehaviour>())
    if (v->tankController) tankBehaviour = v.get();
  ASSERT_TRUE(tankBehaviour->tankController);
  Enter(*tankBehaviour);
  auto& tracks = *tankBehaviour->tankController;
  world.input().SetAxis("Vertical", 1);
  world.StepSeconds(3);
  EXPECT_GT(tracks.speed, 20);
  world.input().SetAxis("Vertical", 0);
  // The throttle is already back at zero, so the turn comes from the tracks alone.
  world.input().SetAxis("Horizontal", 1);
  float heading = platform::math::EulerAngles(tankBehaviour->transform().rotation()).y;
  world.StepSeconds(2);
  // DeltaAngle gives the shortest signed turn, so going from 350 to 30 degrees counts as 40 and
  // not as -320. The check needs a turn to the positive side, between 30 and 180 degrees.
  EXPECT_GT(platform::math::DeltaAngle(heading, platform::math::EulerAngles(tankBehaviour->transform().rotation()).y), 30);
  world.input().SetAxis("Horizontal", 0);
  Leave(*tankBehaviour);
  world.StepSeconds(2);
  // The absolute value is taken because the tank might also be rolling backwards.
  EXPECT_LT(std::abs(tracks.speed), 1);
}

TEST_F(OfflineVehiclesTest, TheHelicopterFliesAndParksWhereItLands) {
  auto& heli = world.Find<HelicopterBehaviour>();
  Enter(heli);
  EXPECT_EQ(Detector().mode, VehicleDetector::CameraMode::HelicopterChase);
  world.input().Hold("Space");
  world.StepSeconds(5);
  world.input().Release("Space");
  EXPECT_GT(heli.transform().position().y, 5);
  Leave(heli);
  // The pilot got out in mid-air, so these seconds cover the whole fall and the moment the
  // helicopter is frozen where it stands.
  world.StepSeconds(5);
  EXPECT_TRUE(heli.Grounded());
  EXPECT_EQ(heli.r->constraints, platform::RigidbodyConstraints::FreezeAll);
}

TEST_F(OfflineVehiclesTest, StationsAreLeftToTheSinglePlayerInteraction) {
  auto& station = world.CreateObject("Station");
  station.SetTag("BuyHealthAndAmmoObject");
  station.transform().SetPosition({0, 2, 20});
  station.AddComponent<platform::BoxCollider>();
  auto& buy = station.AddComponent<MultiplayerBuyAmmoAndHp>();
  auto& panel = world.CreateObject("Panel");
  panel.SetActive(false);
  buy.buyMenu = platform::Ref<platform::GameObject>(panel);
  // Two metres from the centre of the box is 1.5 m from its front, well within the reach that
  // works in a room. If nothing opens, it is therefore not for lack of distance.
  StandLookingAt(Player(), {0, 0, 18}, {0, 2, 20});
  world.StepFrames(2);
  Press("E");
  EXPECT_FALSE(IngameFeedback::instance->IsOpened);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game::testing
