/*
 * Drives the player's motor with held and tapped keys on the test map and reads back its velocity,
 * flags and position. A test places the player by the obstacle it needs, steps the world for a set
 * time and then checks the outcome. Those times are part of the checks: they leave room to reach
 * full speed, to land or to stop, so a change to speed or gravity can call for new ones.
 */
#include "match/RoomMultiplayerMenu.h"
#include "player_on_test_map.h"

namespace game::testing {
namespace {

using platform::vec3;

// Open ground south of the obstacles.
constexpr vec3 kOpen{0, 0.1f, -20};

TEST_F(PlayerOnTestMap, WalksSidestepsBacksAndRunsAtTheirSpeeds) {
  EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 6);
  EXPECT_FLOAT_EQ(motor->movement.maxSidewaysSpeed, 6);
  EXPECT_FLOAT_EQ(motor->movement.maxBackwardsSpeed, 3);
  struct Case {
    std::initializer_list<const char*> keys;
    vec3 velocity;
  };
  const Case cases[] = {
      {{"W"}, {0, 0, 6}},
      {{"D"}, {6, 0, 0}},
      {{"A"}, {-6, 0, 0}},
      {{"S"}, {0, 0, -3}},
      {{"W", "LeftShift"}, {0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.keys.begin() + std::string(c.keys.size() > 1 ? " running" : ""));
    PlaceAt(kOpen);
    for (const char* k : c.keys) world.input().Hold(k);
    world.StepSeconds(0.8f);
    EXPECT_NEAR(glm::distance(motor->movement.velocity, c.velocity), 0, 0.05f);
    EXPECT_EQ(motor->Running, c.keys.size() > 1);
    for (const char* k : c.keys) world.input().Release(k);
    // Time to come to rest, so one case's speed does not carry into the next.
    world.StepSeconds(0.5f);
  }
}

TEST_F(PlayerOnTestMap, JumpsTheBaseHeightAndHoldingStretchesItByTheSameAgain) {
  PlaceAt(kOpen);
  float tapped = JumpApex(false);
  EXPECT_NEAR(tapped, motor->jumping.baseHeight, 0.06f);
  // Reaching height h takes a launch speed of sqrt(2 * gravity * h); the expected value, about
  // 4.47, fits one unit under a gravity of 10.
  EXPECT_NEAR(motor->CalculateJumpVerticalSpeed(motor->jumping.baseHeight), std::sqrt(20.0f), 1e-5f);
  world.StepSeconds(1);
  // The extension lasts extraHeight / jump speed; walking sets extraHeight to the base height.
  float held = JumpApex(true);
  EXPECT_NEAR(held, 2 * motor->jumping.baseHeight, 0.15f);
  EXPECT_TRUE(motor->grounded);
}

TEST_F(PlayerOnTestMap, AJumpPressedJustBeforeLandingIsTakenOnLanding) {
  struct Case {
    float pressBelow;  // height above the ground when Space goes down
    bool jumps;
  };
  // The drop starts 3 units up. Under a gravity of 10, a press at 0.6 comes less than 0.1 s before
  // landing and is remembered; one at 2.9 comes more than half a second before and has lapsed.
  // Space stays down through the landing in both cases, so holding it is not enough to jump.
  for (Case c : {Case{0.6f, true}, Case{2.9f, false}}) {
    SCOPED_TRACE(c.pressBelow);
    PlaceAt(kOpen);
    player->transform().SetPosition(kOpen + vec3(0, 3, 0));
    while (position().y > c.pressBelow) world.StepFrames(1);
    world.input().Hold("Space");
    while (!motor->grounded) world.StepFrames(1);
    world.StepSeconds(0.15f);
    world.input().Release("Space");
    EXPECT_EQ(position().y > 0.5f, c.jumps);
    world.StepSeconds(1.5f);
  }
}

TEST_F(PlayerOnTestMap, CrouchingCannotBeUndoneUnderTheCrawlwayCeiling) {
  // Standing, the ceiling's edge stops the player.
  PlaceAt({6, 0.1f, 2});
  Hold({"W"}, 2);
  EXPECT_LT(position().z, 5);

  PlaceAt({6, 0.1f, 2});
  world.input().Tap("C");
  world.StepSeconds(3);
  ASSERT_TRUE(motor->crouch);
  EXPECT_LT(controller->height, 1.85f);
  Hold({"W"}, 1.5f);
  // Past z 5, where the standing player was stopped, so the body is now under the ceiling.
  ASSERT_GT(position().z, 6);
  EXPECT_FALSE(motor->canStand);
  // The same key would normally stand the player up; here the press has to be refused, or the body
  // would grow into the ceiling.
  world.input().Tap("C");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(motor->crouch);
  EXPECT_FALSE(motor->Running);

  // Out in the open the same key stands the player up.
  PlaceAt(kOpen);
  EXPECT_TRUE(motor->canStand);
  world.input().Tap("C");
  world.StepSeconds(0.1f);
  EXPECT_FALSE(motor->crouch);
}

TEST_F(PlayerOnTestMap, JumpWhileCrouchedStandsUpWithoutJumping) {
  PlaceAt(kOpen);
  world.input().Tap("C");
  world.StepSeconds(0.5f);
  ASSERT_TRUE(motor->crouch);
  float top = position().y;
  world.input().Tap("Space");
  // Follows the highest point for 30 frames. If the feet left the ground at all, that peak would
  // lie above the final height.
  for (int i = 0; i < 30; ++i) {
    world.StepFrames(1);
    top = std::max(top, position().y);
  }
  EXPECT_FALSE(motor->crouch);
  EXPECT_NEAR(top, position().y, 1e-3f);
}

TEST_F(PlayerOnTestMap, StandsStillWhileABuyMenuIsOpen) {
  PlaceAt(kOpen);
  platform::GameObject& menu = *world.Find<RoomMultiplayerMenu>().buyMenu;
  // An active menu object is all it takes to hold the player; no key or click opens it here.
  menu.SetActive(true);
  float z = position().z;
  Hold({"W"}, 0.5f);
  EXPECT_NEAR(position().z, z, 1e-3f);
  menu.SetActive(false);
  Hold({"W"}, 0.5f);
  EXPECT_GT(position().z, z + 1);
}

TEST_F(PlayerOnTestMap, ClimbsTheGentleRampAndLowStepButNotTheSteepRampOrHighStep) {
  struct Case {
    const char* name;
    vec3 start;
    float seconds;
    bool climbs;
    // Read only for the cases that climb; the others leave it at 0.
    float minHeight;
  };
  const Case cases[] = {
      {"gentle ramp", {-12, 0.1f, 2}, 1.5f, true, 1.5f},
      {"steep ramp", {-6, 0.1f, 2}, 1.5f, false, 0},
      {"low step", {0, 0.1f, 2}, 0.8f, true, 0.25f},
      {"high step", {0, 0.1f, 9.5f}, 1.5f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceAt(c.start);
    Hold({"W"}, c.seconds);
    if (c.climbs) {
      EXPECT_GT(position().y, c.minHeight);
    } else {
      EXPECT_LT(position().y, 0.2f);
      // Unhindered, 1.5 s at 6 units a second would cover nearly 9, so less than 3 shows the
      // player was stopped and did not slip past the obstacle.
      EXPECT_LT(position().z, c.start.z + 3);
    }
    EXPECT_TRUE(motor->grounded);
  }
}

TEST_F(PlayerOnTestMap, RidesTheMovingPlatform) {
  platform::Transform* deck = &world.Find("Moving Platform")->transform();
  PlaceAt(deck->position() + vec3(0, 0.3f, 0));
  // Taken after the placement, as the deck may have moved on meanwhile; the ride is judged against
  // this offset.
  float offset = position().z - deck->position().z;
  float before = position().z;
  world.StepSeconds(2);
  // No key is held, so the distance comes from the deck alone.
  EXPECT_GT(position().z - before, 3);
  EXPECT_NEAR(position().z - deck->position().z, offset, 0.1f);
  EXPECT_TRUE(motor->grounded);
}

TEST_F(PlayerOnTestMap, PushesTheCrate) {
  platform::Transform* crate = &world.Find("Crate")->transform();
  vec3 start = crate->position();
  PlaceAt({start.x, 0.1f, start.z - 2});
  Hold({"W"}, 1.5f);
  EXPECT_GT(crate->position().z, start.z + 0.5f);
}

TEST_F(PlayerOnTestMap, FallDamageIsFiveTimesTheLandingSpeedAfterMoreThanHalfASecondInTheAir) {
  for (float height : {1.0f, 3.0f, 8.0f}) {
    SCOPED_TRACE(height);
    PlaceAt(kOpen);
    // Drops any landing noted while placing the player, so the count of one belongs to the fall
    // below.
    falls->falls.clear();
    player->transform().SetPosition(kOpen + vec3(0, height, 0));
    world.StepSeconds(2.5f);
    // A 1 m drop lasts 0.45 s.
    if (height < 1.5f) {
      EXPECT_TRUE(falls->falls.empty());
      continue;
    }
    ASSERT_EQ(falls->falls.size(), 1u);
    // With a gravity of 10, a 3 unit fall lands at about 7.7 for a damage near 39, and 8 units at
    // 12.6 for about 63. The tolerance of 2.5 allows half a unit of speed.
    EXPECT_NEAR(falls->falls[0], 5 * std::sqrt(2 * motor->movement.gravity * height), 2.5f);
  }
}

}  // namespace
}  // namespace game::testing
