/*
 * Drives the rig's car by input axes and keys through stepped physics and reads back its speed,
 * gears, wheels, sounds and marks. Input stays set until a test changes it, so one throttle
 * setting can carry a car through several phases. Most expectations are ranges, since the outcome
 * comes from simulation. A last test works the skid marks alone, without a car.
 */
#include <gtest/gtest.h>

#include "platform/vehicles/skid_marks.h"
#include "vehicle_rigs.h"

namespace platform::vehicles {
namespace {

using namespace testing;

class CarTest : public ::testing::Test {
 protected:
  CarTest() {
    world.MakeCurrent();
    Ground(world);
  }
  // Inside the fixture this hides the rig builder of the same name, so Body(car) means the car's
  // rigidbody.
  Rigidbody& Body(CarDrivetrain& car) { return *car.GetComponent<Rigidbody>(); }
  void Throttle(float vertical, float horizontal = 0) {
    world.input().SetAxis("Vertical", vertical);
    world.input().SetAxis("Horizontal", horizontal);
  }
  // Up to speed, then the throttle off, the wheel over and the handbrake held.
  void HandbrakeTurn(CarDrivetrain& car) {
    // Steps the world only for the run-up. The caller has to step on for the skid itself to
    // happen.
    car.StartEngine();
    Throttle(1);
    world.StepSeconds(4);
    Throttle(0, 1);
    world.input().Hold("Space");
  }

  TestWorld world;
};

TEST_F(CarTest, StandsLevelOnItsSprungWheels) {
  // Starts above its resting height, so three seconds let it drop and settle on the springs.
  CarDrivetrain& car = Car(world, {0, 1, 0});
  world.StepSeconds(3);
  EXPECT_NEAR(car.transform().position().y, 0.17f, 0.05f);
  EXPECT_LT(math::Angle(car.transform().up(), axis::up), 1.0f);
  EXPECT_LT(glm::length(Body(car).velocity()), 0.05f);
  for (const auto& wheel : car.Wheels()) {
    EXPECT_TRUE(wheel->isGrounded);
    // The model sits on the ground under its mount.
    EXPECT_NEAR(wheel->wheelModel->position().y, wheel->radius, 0.03f);
  }
}

TEST_F(CarTest, DrivesOnlyWithItsEngineRunningAndChangesUpThroughTheGears) {
  CarDrivetrain& car = Car(world);
  world.StepSeconds(1);
  Throttle(1);
  world.StepSeconds(2);
  // Full throttle without a started engine must not move the car.
  EXPECT_LT(std::abs(car.speed), 1.0f);
  EXPECT_EQ(car.engineRPM, 0);

  car.StartEngine();
  world.StepSeconds(6);
  EXPECT_GT(car.speed, 60);
  EXPECT_GT(car.currentGear, 0);
  EXPECT_GT(car.engineRPM, car.minEngineRPM);
  EXPECT_LE(car.engineRPM, car.maxEngineRPM);
  // Forward is +z, and a small x shows that it ran straight through the gear changes.
  EXPECT_GT(car.transform().position().z, 40);
  EXPECT_LT(std::abs(car.transform().position().x), 1.0f);

  car.KillEngine();
  world.StepSeconds(0.5f);
  EXPECT_EQ(car.rawEngineRPM, 0);
}

TEST_F(CarTest, BrakesToAStopThenReversesWhileTheBrakeIsHeld) {
  CarDrivetrain& car = Car(world);
  car.StartEngine();
  Throttle(1);
  world.StepSeconds(3);
  ASSERT_GT(car.speed, 30);
  // The same held input first brakes and then, once the car has stopped, drives it backwards,
  // which turns direction to -1.
  Throttle(-1);
  world.StepSeconds(1);
  EXPECT_GT(car.brakeSoundVolume, 0);
  world.StepSeconds(4);
  EXPECT_EQ(car.direction, -1);
  EXPECT_LT(car.speed, -5);
  // Reverse speed is negative, so its limit is a lower bound, with 3 allowed for overshoot.
  EXPECT_GE(car.speed, -car.maxReverseSpeed - 3);
  // The throttle brakes a reversing car, then drives it forward again.
  Throttle(1);
  world.StepSeconds(4);
  EXPECT_EQ(car.direction, 1);
  EXPECT_GT(car.speed, 5);
}

TEST_F(CarTest, SteeringTurnsTheCarTheWayTheWheelsPoint) {
  for (float horizontal : {1.0f, -1.0f}) {
    // Each direction gets a world of its own, so the second run does not start from where the
    // first one ended.
    TestWorld w;
    w.MakeCurrent();
    Ground(w);
    CarDrivetrain& car = Car(w);
    car.StartEngine();
    w.input().SetAxis("Vertical", 0.6f);
    w.input().SetAxis("Horizontal", horizontal);
    w.StepSeconds(3);
    EXPECT_EQ(math::Sign(car.steerAngle), horizontal);
    float turned = math::DeltaAngle(0, Heading(car.transform()));
    // Multiplying by the input lets one check serve both sides: a turn of -35 with input -1 gives
    // 35.
    EXPECT_GT(turned * horizontal, 20) << "steering " << horizontal;
    EXPECT_LT(math::Angle(car.transform().up(), axis::up), 10.0f);
  }
}

TEST_F(CarTest, AHandbrakeTurnSkidsWithSoundSmokeAndMarksOnlyWhereTheGroundTakesThem) {
  CarDrivetrain& car = Car(world);
  HandbrakeTurn(car);
  // Slip and sound may come and go between frames, so they are noted once seen at either rear
  // wheel.
  bool skidded = false, sounded = false;
  for (int frame = 0; frame < 60; ++frame) {
    world.StepFrames(1);
    for (const auto& wheel : {car.RearLeftWheel, car.RearRightWheel}) {
      skidded = skidded || wheel->totalSlipGreaterThanPhysicsFrictions;
      sounded = sounded || wheel->sourceVolume > 0.05f;
    }
  }
  EXPECT_TRUE(skidded);
  EXPECT_TRUE(sounded);
  SkidMarks& marks = SkidMarks::Of(world);
  EXPECT_GT(marks.count(), 10);
  int segments = 0;
  // The first mark of a strip has no segment, so this counts marks joined to an earlier one.
  for (int i = 0; i < marks.count(); ++i) segments += marks.Segment(i) ? 1 : 0;
  EXPECT_GT(segments, 5);
  const auto& smoke = car.RearLeftWheel->smoke();
  ASSERT_EQ(smoke.size(), 2u);
  // The emitters follow the ground materials: the plain ground under the car uses the first, and
  // the second, for grass, stays idle.
  EXPECT_GT(smoke[0]->emitted(), 0);
  EXPECT_EQ(smoke[1]->emitted(), 0);

  // Rolling on, the wheels stop skidding and quiet down.
  world.input().Release("Space");
  Throttle(0);
  world.StepSeconds(6);
  EXPECT_FALSE(car.RearLeftWheel->totalSlipGreaterThanPhysicsFrictions);
  EXPECT_EQ(car.RearLeftWheel->sourceVolume, 0);
}

TEST_F(CarTest, SlidingOnGroundWithoutMarksLeavesNone) {
  // Its top is at -0.49 + 0.5 = 0.01, just above the fixture's ground at 0, so the wheels meet the
  // grass first.
  Ground(world, {0, -0.49f, 0}, {400, 1, 400}, "Grass");
  CarDrivetrain& car = Car(world);
  HandbrakeTurn(car);
  world.StepSeconds(1);
  EXPECT_EQ(car.RearLeftWheel->groundIndex, 1);
  // Searched by type because SkidMarks::Of makes the object where there is none, which would spoil
  // the check.
  EXPECT_EQ(world.FindObjectOfType<SkidMarks>(), nullptr);
  EXPECT_GT(car.RearLeftWheel->smoke()[1]->emitted() + car.RearRightWheel->smoke()[1]->emitted(), 0);
}

TEST_F(CarTest, AnUndrivenCarHoldsItsHandbrakeWhateverTheInput) {
  // The last argument adds the hooks that HooksOf dereferences.
  CarDrivetrain& car = Car(world, {0, 0.3f, 0}, true);
  HooksOf(car).driven = false;
  car.StartEngine();
  Throttle(1, 1);
  world.input().Hold("LeftShift");
  world.StepSeconds(3);
  EXPECT_FALSE(car.canControl);
  EXPECT_EQ(car.gasInput, 0);
  EXPECT_EQ(car.boostInput, 0);
  EXPECT_EQ(car.handbrakeInput, 1);
  EXPECT_LT(std::abs(car.speed), 0.5f);

  // The inputs are still held and the engine was started earlier, so the change of driver alone
  // sets the car moving.
  HooksOf(car).driven = true;
  world.StepSeconds(3);
  EXPECT_TRUE(car.canControl);
  EXPECT_GT(car.speed, 20);
}

TEST_F(CarTest, CrashingIntoAWallGoesThroughTheHooksAndSoundsOnce) {
  Wall(world, {0, 1, 25});
  CarDrivetrain& car = Car(world, {0, 0.3f, 0}, true);
  car.StartEngine();
  Throttle(1);
  // Dropping what has been played so far makes the count start with this drive.
  world.system<AudioSystem>().ClearRecord();
  world.StepSeconds(5);
  EXPECT_GE(HooksOf(car).crashes, 1);
  int crashSounds = 0;
  for (const Voice& v : world.system<AudioSystem>().played()) crashSounds += v.clipName == "BodyHit" ? 1 : 0;
  EXPECT_EQ(crashSounds, HooksOf(car).crashes);
  // The wall's near face is at 25 - 0.5 = 24.5, so a centre below 24 means the car did not go
  // through.
  EXPECT_LT(car.transform().position().z, 24);
}

TEST(SkidMarksTest, StripsJoinTheirMarksAndTheOldestGiveWay) {
  TestWorld world;
  world.MakeCurrent();
  SkidMarks& marks = SkidMarks::Of(world);
  // Four slots make the fifth mark below the first that has to replace one.
  marks.maxMarks = 4;
  // A last argument of -1 starts a new strip; otherwise it is the index of the mark to join.
  int a = marks.AddSkidMark({0, 0, 0}, axis::up, 1, -1);
  int b = marks.AddSkidMark({0, 0, 1}, axis::up, 1, a);
  EXPECT_EQ(marks.Segment(a), nullptr);
  ASSERT_TRUE(marks.Segment(b));
  // The segment lies halfway between its marks at z 0 and 1 and is as long as their distance, 1.
  EXPECT_NEAR(marks.Segment(b)->transform().position().z, 0.5f, 1e-4f);
  EXPECT_NEAR(marks.Segment(b)->transform().localScale().y, 1, 1e-4f);
  // The quad faces up.
  EXPECT_NEAR(glm::dot(marks.Segment(b)->transform().forward(), axis::up), -1, 1e-4f);
  int c = marks.AddSkidMark({0, 0, 2}, axis::up, 1, b);
  marks.AddSkidMark({0, 0, 3}, axis::up, 1, c);
  int e = marks.AddSkidMark({5, 0, 0}, axis::up, 1, -1);
  // The fifth mark takes over the oldest slot, so old indices come back and the count stays at 4.
  EXPECT_EQ(e, a);
  EXPECT_EQ(marks.count(), 4);
  world.StepFrames(1);
  EXPECT_EQ(&SkidMarks::Of(world), &marks);
}

}  // namespace
}  // namespace platform::vehicles
