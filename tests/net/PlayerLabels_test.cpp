// The labels drawn over player objects in the immediate-mode pass, read where a player would see them.

#include <gtest/gtest.h>

#include "net/DrawPlayerName1.h"
#include "platform/camera.h"
#include "platform/test_world.h"
#include "platform/ui/gui.h"

namespace game {
namespace {

// Checks where a player object's name lands on a 1920 by 1080 screen and when no name is drawn.
// SetUp fixes the screen size and loads the scene; a test then changes an object, steps one frame
// so that the labels are drawn anew, and looks them up in the GuiSystem.
class PlayerLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    world.screen() = {1920, 1080};
    ASSERT_TRUE(world.Load("tests/net/labels"));
  }
  const platform::gui::GuiItem* Drawn(std::string_view text) {
    return world.system<platform::gui::GuiSystem>().Find(text);
  }

  platform::TestWorld world;
};

TEST_F(PlayerLabels, TheNameRisesWithTheDistanceUpToFiftyPixels) {
  auto& ann = *world.Find("Ann");
  world.StepFrames(1);
  const auto* label = Drawn("Ann");
  ASSERT_NE(label, nullptr);
  // Ann is at the screen's centre, (960, 540): a box 200 wide starts at x = 860, and y comes to
  // 505.
  EXPECT_EQ(label->rect, (platform::ui::Rect{860, 1080 - 540 - 5 - 30, 200, 30})) << "10 ahead: 30 pixels up";
  EXPECT_EQ(label->fontSize, 22);

  EXPECT_EQ(label->alignment, platform::ui::TextAnchor::MiddleCenter);
  EXPECT_EQ(label->color, (platform::Color{0.1f, 0.9f, 0.5f, 1}));

  // The lift is 3 pixels per unit of distance: 5 gives 15, while 20 would give 60 and is held at
  // 50.
  for (auto [z, lift] : {std::pair{20.0f, 50.0f}, {40.0f, 50.0f}, {5.0f, 15.0f}}) {
    ann.transform().SetPosition({0, 0, z});
    world.StepFrames(1);
    ASSERT_NE(Drawn("Ann"), nullptr);
    EXPECT_FLOAT_EQ(Drawn("Ann")->rect.y, 1080 - 540 - 5 - lift) << z;
  }
}

TEST_F(PlayerLabels, NothingIsDrawnBehindTheCameraOrWithoutOne) {
  auto& bob = *world.Find("Ann");
  bob.SetName("<b>Bob");
  bob.transform().SetPosition({0, 0, -5});
  world.StepFrames(1);
  EXPECT_TRUE(world.system<platform::gui::GuiSystem>().drawn().empty());
  bob.transform().SetPosition({0, 0, 8});
  world.StepFrames(1);
  // The opening bracket is drawn as a look-alike character, so the name cannot start a markup tag.
  EXPECT_NE(Drawn("\u2039b>Bob"), nullptr) << "a player's name draws as written";
  world.Find("Eye")->SetActive(false);
  world.StepFrames(1);
  EXPECT_TRUE(world.system<platform::gui::GuiSystem>().drawn().empty());
}

}  // namespace
}  // namespace game
