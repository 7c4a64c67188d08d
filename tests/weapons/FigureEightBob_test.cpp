// The weapon holder's sway and the camera's bob as the player stands, walks, runs, lies prone and leaves the
// ground, on the test map's player.

#include <cmath>
#include <numbers>

#include "weapons/CameraBob.h"
#include "weapons/WalkSway.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

// Drives the test map's player with held keys and simulated time, then reads the speed, amplitude,
// timer and local position of the weapon holder's sway and the camera's bob. Where both must
// behave alike they are checked through their shared base, FigureEightBob; where they differ, as
// when prone, each is read through its own pointer. The timer is a phase in radians that wraps at
// this constant.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

class FigureEightBobTest : public WeaponsOnTestMap {
 protected:
  void SetUp() override {
    WeaponsOnTestMap::SetUp();
    sway = &*inventory->GetComponent<WalkSway>();
    bob = &*camera().GetComponent<CameraBob>();
  }
  WalkSway* sway = nullptr;
  CameraBob* bob = nullptr;
};

TEST_F(FigureEightBobTest, WalkingTracesAFigureOfEightOnceEveryThirtyPhysicsSteps) {
  for (FigureEightBob* b : {static_cast<FigureEightBob*>(sway), static_cast<FigureEightBob*>(bob)}) {
    SCOPED_TRACE(b->name());
    b->smooth = 60;  // one frame of 1/60 s reaches the target
    // Each pass walks the player forward for about two seconds, so the second component's pass has
    // to be put back on the same starting spot.
    motor->transform().SetPosition({0, 0.1f, 0});
    world.input().Hold("W");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(motor->Walking);
    EXPECT_FLOAT_EQ(b->bobbingSpeed, b->walkBobbingSpeed);
    EXPECT_FLOAT_EQ(b->BobbingAmount, b->bobbingAmount);
    for (int step = 0; step < 40; ++step) {
      world.StepSeconds(0.02f);
      // The timer has already moved on to the next step, so one step is taken off again. Adding a
      // full turn first keeps the value positive just after a wrap: 0.1 - 0.21 would be -0.11, but
      // becomes 6.17.
      float t = std::fmod(b->timer - b->bobbingSpeed + kTwoPi, kTwoPi);  // this step's phase
      platform::vec3 p = b->transform().localPosition();
      EXPECT_NEAR(p.x, std::sin(t) * b->BobbingAmount, 1e-4f);
      EXPECT_NEAR(p.y, std::sin(2 * t) * b->BobbingAmount, 1e-4f) << "twice the side-to-side rate";
      EXPECT_EQ(p.z, 0);
    }
    float before = b->timer;
    world.StepSeconds(0.6f);  // 30 physics steps
    EXPECT_NEAR(b->timer, std::fmod(before + 30 * 0.21f, kTwoPi), 1e-3f);
    // Thirty steps of 0.21 make 6.3, and a full turn is 6.2832, so the timer wraps and ends only
    // about 0.017 past where it began.
    EXPECT_NEAR(std::abs(b->timer - before), 30 * 0.21f - kTwoPi, 1e-3f) << "one whole cycle";
    world.input().Release("W");
    world.StepSeconds(0.5f);
  }
}

TEST_F(FigureEightBobTest, PaceAndAmplitudeFollowThePlayersGait) {
  struct Case {
    const char* gait;
    std::initializer_list<const char*> keys;
    float speed;
    float amplitude;  // of bobbingAmount
  };
  const Case cases[] = {
      {"standing", {}, 0.1f, 0.3f},
      {"walking", {"W"}, 0.21f, 1},
      {"running", {"W", "LeftShift"}, 0.35f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gait);
    for (const char* key : c.keys) world.input().Hold(key);
    world.StepSeconds(0.5f);
    for (FigureEightBob* b : {static_cast<FigureEightBob*>(sway), static_cast<FigureEightBob*>(bob)}) {
      EXPECT_FLOAT_EQ(b->bobbingSpeed, c.speed) << b->name();
      EXPECT_FLOAT_EQ(b->BobbingAmount, c.amplitude * b->bobbingAmount) << b->name();
    }
    world.input().ReleaseAll();
    // Half a second without keys lets the player come to rest, so that one gait does not run into
    // the next case.
    world.StepSeconds(0.5f);
  }
}

TEST_F(FigureEightBobTest, LyingProneTheCameraHoldsStillAndTheWeaponSwaysAsAtRest) {
  motor->prone = true;
  world.input().Hold("W");
  world.StepSeconds(0.3f);
  platform::vec3 camera = bob->transform().localPosition();
  float phase = bob->timer;
  world.StepSeconds(1);
  // The player is still walking, so the camera's stillness comes from lying prone and not from
  // having stopped.
  ASSERT_TRUE(motor->Walking);
  EXPECT_EQ(bob->transform().localPosition(), camera);
  EXPECT_EQ(bob->timer, phase);
  EXPECT_FLOAT_EQ(sway->bobbingSpeed, sway->idleBobbingSpeed);
  EXPECT_FLOAT_EQ(sway->BobbingAmount, 0.3f * sway->bobbingAmount);
}

TEST_F(FigureEightBobTest, InTheAirBothReturnToTheirOrigin) {
  sway->smooth = bob->smooth = 60;
  world.input().Hold("W");
  world.StepSeconds(0.5f);
  motor->transform().SetPosition({0, 30, 0});
  world.StepSeconds(0.1f);
  ASSERT_FALSE(motor->grounded);
  EXPECT_LT(platform::math::Magnitude(sway->transform().localPosition()), 1e-4f);
  EXPECT_LT(platform::math::Magnitude(bob->transform().localPosition()), 1e-4f);
}

TEST_F(FigureEightBobTest, AtAnotherTimeScaleTheStepIsScaledByThePhysicsStepWithoutCompounding) {
  world.input().Hold("W");
  // Half the usual 0.02 s step, set while the time scale is still 1, shows that the step length
  // alone does not change the speeds.
  world.time().SetFixedDeltaTime(0.01f);
  world.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(sway->bobbingSpeed, 0.21f) << "at time scale 1 the speeds are used as set";
  world.time().SetTimeScale(0.5f);
  // Two seconds cover many physics steps. If each step scaled the previous result again, the speed
  // would shrink towards zero instead of staying at 0.21 * 0.01 / 0.02 = 0.105.
  world.StepSeconds(2);
  EXPECT_FLOAT_EQ(sway->bobbingSpeed, 0.21f * 0.01f / 0.02f);
  EXPECT_FLOAT_EQ(sway->walkBobbingSpeed, 0.21f);
  world.time().SetTimeScale(1);
}

}  // namespace
}  // namespace game::testing
