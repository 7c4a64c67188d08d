/*
 * Drives the rig's tank with the axes and checks its speed, its turning, the rotation of its
 * tracks and its sounds. Both tracks come from one drivetrain: they run together when driving and
 * against each other when turning on the spot. Time is stepped before most measurements so that
 * the tank has settled or reached a steady rate.
 */
#include <gtest/gtest.h>

#include "vehicle_rigs.h"

namespace platform::vehicles {
namespace {

using namespace testing;

class TankTest : public ::testing::Test {
 protected:
  TankTest() {
    world.MakeCurrent();
    Ground(world);
  }
  TestWorld world;
};

TEST_F(TankTest, DrivesUpToItsTopSpeedAndTurnsItsTracks) {
  TankDrivetrain& tank = Tank(world);
  world.StepSeconds(1);
  world.input().SetAxis("Vertical", 1);
  world.StepSeconds(8);
  EXPECT_NEAR(tank.speed, tank.maxSpeed, 3);
  EXPECT_GT(tank.transform().position().z, 40);
  EXPECT_LT(std::abs(tank.transform().position().x), 1.0f);
  EXPECT_NEAR(tank.lastVelocity, tank.speed, 1e-3f);
  EXPECT_GT(tank.engineRPM, tank.idleEngineRPM);
  EXPECT_NE(tank.leftTrackRotation[0], 0);
  // Driving straight, the tracks may differ by 5 degrees at most.
  EXPECT_NEAR(tank.leftTrackRotation[0], tank.rightTrackRotation[0], 5);
  // The road wheels show the tracks' turn.
  EXPECT_NEAR(math::Angle(tank.leftWheels[0]->localRotation(), math::AngleAxis(tank.leftTrackRotation[0], axis::right)),
              0, 0.5f);
  EXPECT_GT(tank.exhaustSmoke[0]->emitted(), 0);

  // Idle tracks hold it.
  world.input().SetAxis("Vertical", 0);
  // With the throttle released the tank must come to rest by itself, as no brake is applied here.
  world.StepSeconds(3);
  EXPECT_LT(std::abs(tank.speed), 1);
}

TEST_F(TankTest, TurnsOnTheSpotAtItsSteeringRate) {
  TankDrivetrain& tank = Tank(world);
  world.StepSeconds(1);
  world.input().SetAxis("Horizontal", 1);
  // Two seconds bring the turn up to its steady rate, so the next second can be compared with the
  // steering angle as degrees per second.
  world.StepSeconds(2);
  float before = Heading(tank.transform());
  float left = tank.leftTrackRotation[0], right = tank.rightTrackRotation[0];
  world.StepSeconds(1);
  float turned = math::DeltaAngle(before, Heading(tank.transform()));
  EXPECT_NEAR(turned, tank.defaultSteerAngle, 8);
  // The distance from the starting point on the ground, which shows that it did not drive off
  // while turning.
  EXPECT_LT(glm::length(vec2(tank.transform().position().x, tank.transform().position().z)), 1.0f);
  // The tracks run against each other.
  EXPECT_GT(math::DeltaAngle(left, tank.leftTrackRotation[0]), 10);
  // Track angles can wrap, so the signed difference is used instead of plain subtraction.
  EXPECT_LT(math::DeltaAngle(right, tank.rightTrackRotation[0]), -10);
}

TEST_F(TankTest, TiltSteeringReadsTheTiltAxis) {
  TankDrivetrain& tank = Tank(world);
  tank.tiltSteering = true;
  world.input().SetAxis("Horizontal", 1);
  // Differs from the horizontal axis in sign and size, so the result shows which of the two was
  // read.
  world.input().SetAxis("Tilt", -0.5f);
  world.StepFrames(2);
  EXPECT_EQ(tank.steerInput, -0.5f);
}

TEST_F(TankTest, AnUndrivenTankIgnoresInputAndKeepsItsEngineSoundsMuted) {
  TankDrivetrain& tank = Tank(world);
  HooksOf(tank).driven = false;
  world.input().SetAxis("Vertical", 1);
  world.StepSeconds(2);
  EXPECT_FALSE(tank.canControl);
  EXPECT_EQ(tank.motorInput, 0);
  EXPECT_LT(std::abs(tank.speed), 0.5f);
  // The rig makes no child of this name; it belongs to the drivetrain's own sound set-up.
  auto idle = tank.transform().Find("Idle Sound")->gameObject().GetComponent<AudioSource>();
  EXPECT_TRUE(idle->mute);
  EXPECT_FALSE(idle->isPlaying());

  // The throttle is still held, so sound and motion start without new input.
  HooksOf(tank).driven = true;
  world.StepSeconds(2);
  EXPECT_FALSE(idle->mute);
  EXPECT_TRUE(idle->isPlaying());
  EXPECT_GT(tank.runningAudioVolume, 0.5f);
  EXPECT_GT(tank.speed, 10);
}

}  // namespace
}  // namespace platform::vehicles
