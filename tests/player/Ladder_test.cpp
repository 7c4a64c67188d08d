#include "player_on_test_map.h"

namespace game::testing {
namespace {

using platform::vec3;

// In front of the ladder on the tower's south face, facing it.
constexpr vec3 kBeforeLadder{12, 0.1f, 6};

class LadderTest : public PlayerOnTestMap {
 protected:
  // Walks onto the ladder and climbs until the feet are `height` up.
  void ClimbTo(float height) {
    PlaceAt(kBeforeLadder);
    world.input().Hold("W");
    for (int i = 0; i < 300 && position().y < height; ++i) world.StepFrames(1);
    world.input().Release("W");
    world.StepFrames(2);
  }
};

TEST_F(LadderTest, ClimbsToTheTopAndStepsOffOntoTheTower) {
  ClimbTo(2);
  ASSERT_TRUE(motor->onLadder);
  ASSERT_TRUE(ladder->latchedToLadder);
  EXPECT_FALSE(motor->movement.enableGravity);
  // Held in place while nothing is pressed.
  float y = position().y;
  world.StepSeconds(0.5f);
  EXPECT_NEAR(position().y, y, 1e-3f);
  // The climb runs at the climbing speed.
  world.input().Hold("W");
  world.StepSeconds(0.25f);
  EXPECT_NEAR(position().y - y, 6 * 0.25f, 0.15f);
  for (int i = 0; i < 300 && motor->onLadder; ++i) world.StepFrames(1);
  // Over the top the capsule cast finds nothing; forward carries the player onto the tower.
  EXPECT_GT(position().y, 5);
  world.StepSeconds(0.2f);
  world.input().Release("W");
  world.StepSeconds(0.5f);
  EXPECT_FALSE(motor->onLadder);
  EXPECT_TRUE(motor->grounded);
  EXPECT_NEAR(position().y, 5.08f, 0.01f);
  EXPECT_GT(position().z, 8.5f);
}

TEST_F(LadderTest, ClimbsDownWhenLookingDownFarEnough) {
  struct Case {
    float pitch;  // mouse motion for one frame; 1.5 degrees a unit
    bool down;
  };
  for (Case c : {Case{-20, true}, Case{-10, false}}) {
    SCOPED_TRACE(c.pitch);
    ClimbTo(3);
    Pitch(c.pitch);
    ASSERT_EQ(camera->forward().y <= -0.4f, c.down);
    float y = position().y;
    Hold({"W"}, 0.2f);
    EXPECT_EQ(position().y < y, c.down);
    EXPECT_TRUE(motor->onLadder);
    Pitch(-c.pitch);
  }
}

TEST_F(LadderTest, LetsGoWithSpaceOrWhenContactIsLost) {
  ClimbTo(3);
  Hold({"Space"}, 0.05f);
  EXPECT_FALSE(ladder->latchedToLadder);
  EXPECT_FALSE(motor->onLadder);
  EXPECT_TRUE(motor->movement.enableGravity);
  world.StepSeconds(1);
  EXPECT_TRUE(motor->grounded);
  EXPECT_LT(position().y, 0.2f);

  ClimbTo(3);
  Hold({"D"}, 0.6f);
  EXPECT_FALSE(ladder->latchedToLadder);
  EXPECT_GT(position().x, 13.5f);
  world.StepSeconds(1);
  EXPECT_LT(position().y, 0.2f);
}

TEST_F(LadderTest, TimeOnTheLadderNeverCountsTowardsFallDamage) {
  ClimbTo(4.5f);
  Pitch(-20);
  world.input().Hold("W");
  for (int i = 0; i < 300 && position().y > 0.2f; ++i) world.StepFrames(1);
  world.input().Release("W");
  Hold({"Space"}, 0.05f);
  world.StepSeconds(1);
  EXPECT_FALSE(motor->onLadder);
  EXPECT_TRUE(motor->grounded);
  EXPECT_TRUE(falls->falls.empty());

  // The same height fallen freely hurts.
  PlaceAt({0, 4.6f, -20});
  world.StepSeconds(1.5f);
  EXPECT_EQ(falls->falls.size(), 1u);
}

}  // namespace
}  // namespace game::testing
