// The on-screen control layout editor, worked with the pointer: edit mode,
// dragging buttons to new places, keeping and resetting the layout.

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/EditControlsHandler.h"
#include "platform/probe.h"
#include "platform/test_world.h"
#include "platform/touch_button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::vec2;

// Each test loads one scene, works the layout editor through a simulated pointer and pressed menu
// buttons, then reads back button positions, stored preferences and input. Positions come in two
// kinds: Centre gives screen pixels to aim the pointer at, and Place gives the local position that
// the editor stores. Open can be called again within a test: the world and its preferences stay
// while the scene is loaded afresh, which is how the tests show what survives to the next load.
class TouchLayout : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    ASSERT_TRUE(world.Load("tests/frontend/touch_controls"));
    world.StepFrames(2);
  }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  platform::ui::RectTransform& Rect(platform::GameObject& o) { return *o.GetComponent<platform::ui::RectTransform>(); }
  vec2 Place(const char* button) { return Rect(*world.Find(button)).localPosition(); }
  vec2 Centre(const char* button) { return Rect(*world.Find(button)).screenRect().center(); }
  // Canvases are matched by name, so a canvas that is switched off simply drops out of the list.
  bool OnScreen(const char* canvas) {
    auto c = ui().CanvasesOnScreen();
    return std::find(c.begin(), c.end(), canvas) != c.end();
  }
  // A finger put down at `from`, moved to `to` over a few frames and lifted; `whileHeld` runs every held frame.
  void Drag(vec2 from, vec2 to, const std::function<void()>& whileHeld = [] {}) {
    auto& input = world.input();
    input.SetMousePosition(from);
    input.SetMouseButton(0, true);
    // Each pass steps a frame before it moves the pointer, so the first frame presses at the
    // starting point and the button is caught there. From x 100 to 300 the pointer then goes to
    // 150, 200, 250 and 300.
    for (int i = 1; i <= 4; ++i) {
      world.StepFrames(1);
      whileHeld();
      input.SetMousePosition(from + (to - from) * (static_cast<float>(i) / 4));
    }
    // The last move came after the loop's last frame, so the finger needs these frames at its
    // destination before it lifts.
    world.StepFrames(2);
    whileHeld();
    input.SetMouseButton(0, false);
    world.StepFrames(2);
  }
  // A failed assertion here leaves this helper but not the calling test, which goes on in the
  // wrong mode.
  void EditMode(bool on) { ASSERT_TRUE(ui().Press(on ? "EditControls" : "DoneEditing")); world.StepFrames(1); }

  platform::TestWorld world;
};

TEST_F(TouchLayout, EditModeSwapsTheMenuForTheEditPanelAndSwitchesTheHudOff) {
  EXPECT_FALSE(game::EditControlsHandler::editMode.get());
  EXPECT_FALSE(ui().IsShown("DoneEditing")) << "the handler starts outside edit mode";
  EXPECT_TRUE(OnScreen("Hud"));

  EditMode(true);
  EXPECT_TRUE(game::EditControlsHandler::editMode.get());
  EXPECT_TRUE(ui().IsShown("DoneEditing"));
  EXPECT_FALSE(ui().IsShown("EditControls"));
  EXPECT_FALSE(OnScreen("Hud"));

  EditMode(false);
  EXPECT_TRUE(ui().IsShown("EditControls"));
  EXPECT_FALSE(ui().IsShown("DoneEditing"));
  EXPECT_TRUE(OnScreen("Hud"));
}

TEST_F(TouchLayout, InEditModeAHeldButtonFollowsTheFingerSendsNothingAndKeepsItsPlace) {
  const vec2 scenePlace = Place("Fire");
  EditMode(true);
  bool sent = false;
  // The flag latches, so input sent in a single held frame is enough to fail the check after the
  // drag.
  Drag(Centre("Fire"), {800, 300}, [&] { sent = sent || world.input().GetButton("Fire"); });
  EXPECT_FALSE(sent) << "a button being moved is no input";
  const vec2 moved = Place("Fire");
  // Local positions count from the middle of the 1280x720 screen, so a finger lifted at 800, 300
  // leaves the button at 160, -60.
  EXPECT_NEAR(moved.x, 800 - 640, 0.01f) << "its pivot sits where the finger was lifted";
  EXPECT_NEAR(moved.y, 300 - 360, 0.01f);
  // The preference keys are the button's name with X or Y added.
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("FireX"), moved.x);
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("FireY"), moved.y);

  EditMode(false);
  EXPECT_EQ(Place("Fire"), moved) << "leaving edit mode keeps the place";
  Drag(Centre("Fire"), Centre("Fire") + vec2(-200, 0), [&] { sent = sent || world.input().GetButton("Fire"); });
  EXPECT_TRUE(sent) << "out of edit mode the button fires";
  EXPECT_EQ(Place("Fire"), moved) << "and does not move";

  Open();
  EXPECT_EQ(Place("Fire"), moved) << "the next load restores it";
  // Had the drag left the button at its scene place, the check above would pass without anything
  // being restored.
  EXPECT_NE(Place("Fire"), scenePlace);
}

TEST_F(TouchLayout, ResettingPutsEveryButtonBackAndForgetsThePlaces) {
  const vec2 fire = Place("Fire"), jump = Place("Jump");
  EditMode(true);
  Drag(Centre("Fire"), {700, 500});
  Drag(Centre("Jump"), {300, 500});
  // Without a real move first, the reset checks below would prove nothing.
  ASSERT_NE(Place("Jump"), jump);

  ASSERT_TRUE(ui().Press("ResetControls"));
  world.StepFrames(1);
  EXPECT_EQ(Place("Fire"), fire);
  EXPECT_EQ(Place("Jump"), jump);
  // The keys must be gone, not set to zero, since a stored zero would still count as a place.
  EXPECT_FALSE(world.prefs().HasKey("FireX"));
  EXPECT_FALSE(world.prefs().HasKey("JumpY"));

  // A second load shows that nothing stored moves the buttons away from their scene places again.
  Open();
  EXPECT_EQ(Place("Fire"), fire);
  EXPECT_EQ(Place("Jump"), jump);
}

TEST_F(TouchLayout, TwoButtonsOfOneNameShareOnePlace) {
  auto& left = *world.Find("Touch/LeftPad/Aim");
  EditMode(true);
  Drag(Rect(left).screenRect().center(), Rect(left).screenRect().center() + vec2(30, -20));
  const vec2 moved = Rect(left).localPosition();
  // The place is copied before this load and both buttons are then looked up by path, because a
  // bare name could not tell the two apart.
  Open();
  EXPECT_EQ(Rect(*world.Find("Touch/LeftPad/Aim")).localPosition(), moved);
  EXPECT_EQ(Rect(*world.Find("Touch/RightPad/Aim")).localPosition(), moved) << "each relative to its own parent";
}

TEST_F(TouchLayout, MovableButtonsStayOnScreenWithoutATouchScreen) {
  world.system<platform::TouchScreen>().active = false;
  world.StepFrames(2);
  EXPECT_TRUE(ui().IsDrawn("Fire"));
  EXPECT_FALSE(world.Find("Fire")->GetComponent<platform::TouchButton>()->hideIfTouchScreenInactive);
}

TEST_F(TouchLayout, APressRelayActsWhenTouchedNotWhenReleased) {
  auto& probe = *world.Find("GrenadeProbe")->GetComponent<probe::Probe>();
  world.input().SetMousePosition(Centre("Grenade"));
  world.input().SetMouseButton(0, true);
  world.StepFrames(1);
  // The count is read while the button is still down. A relay that waited for the release would
  // show 0 here, and one that acted on both would reach 2 below.
  EXPECT_EQ(probe.received, 1);
  world.input().SetMouseButton(0, false);
  world.StepFrames(2);
  EXPECT_EQ(probe.received, 1);
}

}  // namespace
