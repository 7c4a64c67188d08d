/*
 * Feeds the mouse axes and checks that pitch turns the camera while yaw turns the whole body.
 */
#include "player_on_test_map.h"

namespace game::testing {
namespace {

TEST_F(PlayerOnTestMap, PitchIsClampedToEightyDegreesAndRecoilAddsToIt) {
  auto& look = pitchLook();
  struct Case {
    float mouseY;
    float pitch;
  };
  // The cases build on each other: 200 stops at 80, -200 at -80, and 10 then adds 15 degrees, 1.5
  // per unit, giving -65.
  for (Case c : {Case{200, 80}, Case{-200, -80}, Case{10, -65}}) {
    Pitch(c.mouseY);
    EXPECT_FLOAT_EQ(look.rotationY, c.pitch);
    EXPECT_NEAR(camera->forward().y, std::sin(glm::radians(c.pitch)), 1e-4f);
  }
  Pitch(200);
  look.Recoil(5);
  // Recoil may pass the limit at once; the next frame clamps it.
  EXPECT_FLOAT_EQ(look.rotationY, 85);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(look.rotationY, 80);
  look.Recoil(-3);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(look.rotationY, 77);
}

TEST_F(PlayerOnTestMap, MouseXTurnsTheBodyAndNotTheCamera) {
  world.input().SetAxis("Mouse X", 30);
  world.StepFrames(1);
  world.input().ClearAxis("Mouse X");
  EXPECT_NEAR(player->transform().forward().x, std::sin(glm::radians(45.0f)), 1e-4f);
  EXPECT_NEAR(camera->localRotation().w, 1, 1e-5f);
  // Walking forward follows the body's heading.
  Hold({"W"}, 0.5f);
  // At a heading of 45 degrees both components are equal.
  EXPECT_NEAR(motor->movement.velocity.x, motor->movement.velocity.z, 0.05f);
}

}  // namespace
}  // namespace game::testing
