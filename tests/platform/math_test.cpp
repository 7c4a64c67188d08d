/*
 * Pins down the conventions of the math and text helpers with worked values: which way turns go,
 * the range of angles, rounding, curves, and how numbers, times and colours are written and read.
 * Each test calls the helpers directly, with no world and no shared state.
 */
#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/text_format.h"

using namespace platform;

namespace {

void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, TurnsFollowTheAxesConvention) {
  ExpectNear(math::Euler(0, 90, 0) * axis::forward, axis::right);
  ExpectNear(math::Euler(90, 0, 0) * axis::forward, -axis::up);  // a positive pitch looks down
  ExpectNear(math::Euler(0, 0, 90) * axis::right, axis::up);
  ExpectNear(math::LookRotation({1, 0, 0}) * axis::forward, {1, 0, 0});
  // Facing backwards has to be a turn about the vertical; pitching over would leave up pointing
  // down.
  ExpectNear(math::LookRotation({0, 0, -1}) * axis::up, axis::up);
  ExpectNear(math::FromToRotation(axis::up, {0, 0, 1}) * axis::up, {0, 0, 1});
}

TEST(Math, EulerAnglesComeBackInZeroTo360) {
  const vec3 cases[] = {{10, 20, 30}, {-30, 270, 5}, {80, 0, 0}, {0, 359, 0}, {350, 10, 0}};
  for (vec3 e : cases) {
    vec3 back = math::EulerAngles(math::Euler(e));
    quat again = math::Euler(back);
    // Different angles can describe the same turn, so the two rotations are compared, not the
    // angles: -30 may come back as 330.
    EXPECT_LT(math::Angle(again, math::Euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(math::EulerAngles(math::Euler(-10, 0, 0)), {350, 0, 0}, 1e-3f);
}

TEST(Math, SmallVectorsNormaliseToZeroAndHalvesRoundToEven) {
  // A length of 1e-6 counts as zero, so the result is the zero vector and not {1, 0, 0}.
  ExpectNear(math::Normalize({1e-6f, 0, 0}), {0, 0, 0});
  ExpectNear(math::Normalize({0, 3, 4}), {0, 0.6f, 0.8f});
  EXPECT_EQ(math::RoundToInt(2.5f), 2);
  EXPECT_EQ(math::RoundToInt(3.5f), 4);
  EXPECT_EQ(math::RoundToInt(-0.5f), 0);
  // The short way from 350 to 10 passes through 360, giving +20 and not -340.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
}

TEST(Math, CurvesAreLinearBetweenKeysAndFlatBeyond) {
  AnimationCurve slope{{-90, 1}, {0, 1}, {90, 0}};
  // 45 lies halfway between the keys (0, 1) and (90, 0).
  EXPECT_FLOAT_EQ(slope.Evaluate(45), 0.5f);
  EXPECT_FLOAT_EQ(slope.Evaluate(-120), 1);
  EXPECT_FLOAT_EQ(slope.Evaluate(200), 0);
}

TEST(Text, SharedForms) {
  EXPECT_EQ(text::Float(12.5f), "12.5");
  EXPECT_EQ(text::Float(3.0f), "3");
  EXPECT_EQ(text::Float(0.1f), "0.1");
  EXPECT_EQ(text::Float(1e7f), "1E+07");
  EXPECT_EQ(text::TwoDecimals(3.14159f), "3.14");
  EXPECT_EQ(text::ClockFromSeconds(125), "02:05");
  EXPECT_EQ(text::ColorToHex({1, 235 / 255.f, 4 / 255.f, 1}), "FFEB04");
  ASSERT_TRUE(text::HexToColor("ff0000"));
  EXPECT_EQ(*text::HexToColor("ff0000"), Color::Red());
  EXPECT_FALSE(text::HexToColor("zz0000"));
  EXPECT_EQ(text::ParseInt("12"), 12);
  // The whole text has to be a number; the leading 12 alone is not accepted.
  EXPECT_FALSE(text::ParseInt("12.5"));
  EXPECT_EQ(text::ParseFloat("12.5"), 12.5f);
  EXPECT_FALSE(text::ParseFloat("abc"));
}

}  // namespace
