// The game's on-screen controls hold the keys, mouse buttons and movement axes a player's keyboard and
// mouse would, and show where the player's choice or the touch screen says.

#include <gtest/gtest.h>

#include "frontend/TouchControls.h"
#include "platform/assets.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/touch_button.h"
#include "platform/ui/rect_transform.h"
#include "weapons/CrossPlatformNadeButton.h"

namespace game {
namespace {

class OnScreenControls : public ::testing::Test {
 protected:
  void SetUp() override {
    auto controls = world.resources().LoadContent<platform::Template>("templates/frontend/TouchControls");
    ASSERT_TRUE(controls);
    world.Instantiate(*controls);
    world.StepFrames(1);
  }
  platform::vec2 Centre(const char* name) {
    return world.Find(name)->GetComponent<platform::ui::RectTransform>()->screenRect().center();
  }
  // A finger on the button at `offset` from its centre, held for a frame.
  void Hold(const char* name, platform::vec2 offset = {0, 0}) {
    world.input().SetMousePosition(Centre(name) + offset);
    world.input().SetMouseButton(0, true);
    world.StepFrames(2);
  }
  void Lift() {
    world.input().SetMouseButton(0, false);
    world.StepFrames(2);
  }

  platform::TestWorld world;
};

TEST_F(OnScreenControls, EachButtonHoldsItsKeyAndTheStickDrivesTheMovementAxes) {
  const std::pair<const char*, const char*> keys[] = {{"Touch Jump", "Space"},  {"Touch Crouch", "C"},
                                                      {"Touch Reload", "R"},    {"Touch Knife", "F"},
                                                      {"Touch Weapon 1", "Alpha1"}, {"Touch Weapon 2", "Alpha2"}};
  for (const auto& [button, key] : keys) {
    Hold(button);
    EXPECT_TRUE(world.input().GetKey(key)) << button;
    Lift();
    EXPECT_FALSE(world.input().GetKey(key)) << button;
  }
  // The grenade button throws through its own call, which works in the gun game where G does not.
  Hold("Touch Grenade");
  EXPECT_FALSE(world.input().GetKey("G"));
  EXPECT_TRUE(world.Find("Touch Grenade")->GetComponent<CrossPlatformNadeButton>());
  Lift();
  Hold("Touch Aim");
  EXPECT_TRUE(world.input().GetMouseButton(1));
  Lift();
  EXPECT_FALSE(world.input().GetMouseButton(1));

  Hold("Touch Joystick", {35, 80});
  EXPECT_NEAR(world.input().GetAxis("Horizontal"), 0.40f, 0.01f) << "pushed up past its edge, the stick is clamped";
  EXPECT_NEAR(world.input().GetAxis("Vertical"), 0.92f, 0.01f);
  Lift();
  EXPECT_EQ(world.input().GetAxis("Horizontal"), 0);
  EXPECT_EQ(world.input().GetAxis("Vertical"), 0);
}

TEST(OnScreenControlsShown, OnATouchScreenUnlessSwitchedOffAndWithoutOneOnlyWhenSwitchedOn) {
  struct Case {
    bool touchScreen;
    int chosen;  // -1: never chosen
    bool shown;
  };
  for (const Case c : {Case{true, -1, true}, Case{true, 0, false}, Case{false, -1, false}, Case{false, 1, true}}) {
    platform::TestWorld world;
    world.system<platform::TouchScreen>().active = c.touchScreen;
    if (c.chosen >= 0) world.prefs().SetInt(TouchControls::kKey, c.chosen);
    world.Instantiate(*world.resources().LoadContent<platform::Template>("templates/frontend/TouchControls"));
    world.StepFrames(1);
    EXPECT_EQ(static_cast<bool>(world.Find("Touch Pad")), c.shown) << c.touchScreen << " " << c.chosen;
  }
}

}  // namespace
}  // namespace game
