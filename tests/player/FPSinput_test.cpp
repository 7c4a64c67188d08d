/*
 * Checks how held keys, stick axes and the aim button turn into the motor's run flag and move
 * direction and the weapon's state.
 */
#include "player/FPSinput.h"

#include "player_on_test_map.h"

namespace game::testing {
namespace {

using platform::vec3;

TEST_F(PlayerOnTestMap, AutorunStartsAfterForwardIsHeldForMoreThanASecond) {
  PlaceAt({0, 0.1f, -25});
  world.input().Hold("W");
  world.StepSeconds(0.9f);
  EXPECT_FALSE(motor->inputRun);
  // Brings the hold to 1.2 s; with the check at 0.9 s it brackets the one-second threshold.
  world.StepSeconds(0.3f);
  EXPECT_TRUE(motor->inputRun);
  EXPECT_FALSE(weapon->canFire);
  world.StepSeconds(0.5f);
  EXPECT_TRUE(motor->Running);
  EXPECT_NEAR(motor->movement.velocity.z, 9, 0.05f);

  world.input().Release("W");
  world.StepFrames(2);
  // Releasing W resets the timer, so short presses do not add up to an autorun.
  EXPECT_FLOAT_EQ(player->GetComponent<FPSinput>()->timeWDown, 0);
  EXPECT_FALSE(motor->inputRun);
  EXPECT_TRUE(weapon->canFire);
}

TEST_F(PlayerOnTestMap, TheStickScalesTheMoveBySquaredDeflectionUpToFull) {
  struct Case {
    float horizontal, vertical, length;
  };
  // Half deflection gives 0.5 * 0.5 = 0.25; the corner (1, 1) would give 2 and is capped at 1; a
  // centred stick has to give a plain 0.
  for (Case c : {Case{0.5f, 0, 0.25f}, Case{1, 1, 1}, Case{0, -1, 1}, Case{0, 0, 0}}) {
    world.input().SetAxis("Horizontal", c.horizontal);
    world.input().SetAxis("Vertical", c.vertical);
    world.StepFrames(1);
    EXPECT_NEAR(glm::length(motor->inputMoveDirection), c.length, 1e-5f) << c.horizontal << ", " << c.vertical;
  }
  world.input().ClearAxis("Horizontal");
  world.input().ClearAxis("Vertical");
}

TEST_F(PlayerOnTestMap, AimPressedWhileSprintIsBlockedTakesEffectOneFrameLater) {
  // A quick knife or grenade blocks both the sprint and the weapon's own aim toggle.
  inventory->UsingKnifeOrNade = true;
  world.input().TapMouseButton(1);
  world.StepFrames(1);
  EXPECT_FALSE(weapon->aimed);
  // There was a single tap, so the request has to be carried over from the blocked frame.
  world.StepFrames(1);
  EXPECT_TRUE(weapon->aimed);
}

}  // namespace
}  // namespace game::testing
