/*
 * Switches the object tagged EnableHelper off and on and checks that control, weapon manager,
 * weapon and both mouse-look components follow. Two frames pass after each switch before the flags
 * are read. Holding W then shows the effect: no movement while off, over one unit in half a second
 * once on.
 */
#include "player_on_test_map.h"

namespace game::testing {
namespace {

TEST_F(PlayerOnTestMap, TheEnablerObjectSwitchesControlWeaponsAndLook) {
  platform::GameObject& enabler = *world.FindWithTag("EnableHelper");
  auto body = player->GetComponent<FPSMouseLook>();
  auto head = &pitchLook();
  PlaceAt({0, 0.1f, -20});

  enabler.SetActive(false);
  world.StepFrames(2);
  EXPECT_FALSE(motor->canControl);
  EXPECT_FALSE(inventory->enabled());
  EXPECT_FALSE(weapon->enabled());
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(head->enabled());
  float z = position().z;
  Hold({"W"}, 0.5f);
  EXPECT_NEAR(position().z, z, 1e-3f);

  enabler.SetActive(true);
  world.StepFrames(2);
  EXPECT_TRUE(motor->canControl);
  EXPECT_TRUE(inventory->enabled());
  EXPECT_TRUE(weapon->enabled());
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(head->enabled());
  Hold({"W"}, 0.5f);
  EXPECT_GT(position().z, z + 1);
}

}  // namespace
}  // namespace game::testing
