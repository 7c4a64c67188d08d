/*
 * Flies the rig's helicopter by engine force and held keys. The force drives the lift, the rotor
 * speeds and the pitch of the sound, so tests either set it directly or let a key raise it and
 * then look at the motion. The seat hooks decide whether input and rotors respond at all.
 */
#include <gtest/gtest.h>

#include "vehicle_rigs.h"

namespace platform::vehicles {
namespace {

using namespace testing;

class HelicopterTest : public ::testing::Test {
 protected:
  HelicopterTest() {
    world.MakeCurrent();
    Ground(world);
  }
  TestWorld world;
};

TEST_F(HelicopterTest, TheEngineForceSetsTheRotorsAndTheSoundsPitch) {
  HelicopterFlightModel& heli = Helicopter(world);
  struct Case {
    float force, main, tail, pitch;
  };
  // The main rotor turns at 80 times the force and the tail at 40 times. Pitch is force / 40, so
  // 10 gives 0.25, but 60 would give 1.5 and is held at 1.2.
  for (Case c : {Case{10, 800, 400, 0.25f}, Case{60, 4800, 2400, 1.2f}, Case{0, 0, 0, 0}}) {
    heli.SetEngineForce(c.force);
    EXPECT_EQ(heli.EngineForce(), c.force);
    EXPECT_EQ(heli.mainRotor->speed, c.main);
    EXPECT_EQ(heli.tailRotor->speed, c.tail);
    EXPECT_FLOAT_EQ(heli.helicopterSound->pitch, c.pitch);
  }
}

TEST_F(HelicopterTest, ClimbsOnSpeedUpHoversAndFliesWhereItTilts) {
  HelicopterFlightModel& heli = Helicopter(world);
  world.StepSeconds(1);
  world.input().Hold("Space");
  world.StepSeconds(5);
  world.input().Release("Space");
  EXPECT_EQ(heli.EngineForce(), heli.maxEngineForce);
  EXPECT_GT(heli.transform().position().y, 5);
  heli.SetEngineForce(heli.hoverEngineForce);
  // Lets the climb die out before the height is taken; otherwise leftover speed would count as
  // drift.
  world.StepSeconds(6);
  float height = heli.transform().position().y;
  world.StepSeconds(2);
  EXPECT_NEAR(heli.transform().position().y, height, 1);

  world.input().Hold("W");
  world.StepSeconds(4);
  // A positive x angle is nose down, which carries it towards +z.
  EXPECT_GT(math::DeltaAngle(0, math::EulerAngles(heli.transform().rotation()).x), 15);
  EXPECT_GT(heli.transform().position().z, 10);
  world.input().Release("W");

  world.input().Hold("T");
  float heading = Heading(heli.transform());
  world.StepSeconds(1);
  EXPECT_NEAR(math::DeltaAngle(heading, Heading(heli.transform())), heli.turnSpeed, 6);
}

TEST_F(HelicopterTest, AnUndrivenHelicopterFallsAndItsRotorsStandStill) {
  HelicopterFlightModel& heli = Helicopter(world, {0, 20, 0});
  HooksOf(heli).driven = false;
  heli.SetEngineForce(40);
  world.input().Hold("Space");
  world.StepSeconds(1);
  EXPECT_LT(heli.transform().position().y, 17);
  // A force set by code stays as it was, and the held key does not raise it without a driver.
  EXPECT_EQ(heli.EngineForce(), 40);
  EXPECT_EQ(heli.mainRotor->angle, 0);

  HooksOf(heli).driven = true;
  world.StepFrames(1);
  // Force 40 gives 40 * 80 = 3200 degrees a second, so one frame of 1/60 s turns the rotor by
  // about 53.3.
  EXPECT_NEAR(heli.mainRotor->angle, math::Repeat(3200.0f / 60, 360), 1e-3f);
  EXPECT_NEAR(heli.tailRotor->angle, 1600.0f / 60, 1e-3f);
}

TEST_F(HelicopterTest, TheMusicKeyTogglesOncePerPress) {
  HelicopterFlightModel& heli = Helicopter(world);
  auto& music = heli.gameObject().AddComponent<AudioSource>();
  // Off at the start, so the key alone can make it play.
  music.playOnAwake = false;
  music.loop = true;
  music.clip = Clip(world, "sounds/impacts/VehicleHit");
  heli.music = Ref<AudioSource>(music);
  world.input().Tap("K");
  // Long frames run several physics steps with the key down.
  world.Step(0.1f);
  EXPECT_TRUE(music.isPlaying());
  // A frame between the taps keeps the two presses apart.
  world.StepFrames(1);
  world.input().Tap("K");
  world.Step(0.1f);
  EXPECT_FALSE(music.isPlaying());
}

}  // namespace
}  // namespace platform::vehicles
