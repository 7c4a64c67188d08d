// The menu and map widgets as a player sees them, frame by frame.

#include <gtest/gtest.h>

#include "frontend/FirstPlaySwitches.h"
#include "frontend/FloatingImage.h"
#include "frontend/FrameRateCounters.h"
#include "frontend/TopInHierarchy.h"
#include "frontend/r_ArrowController.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace game {
namespace {

// The tests load one scene holding the menu and map widgets, step frames or seconds, and read what
// the widgets then show. SetUp has already run one frame, so start-up effects are in place when a
// test begins. Tests that load the scene again keep the same world, so preferences written before
// the load decide what the widgets show after it. References into the scene are looked up anew
// after such a load.
class MenuWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/frontend/widgets"));
    world.StepFrames(1);
  }
  platform::GameObject& Named(const char* name) {
    // The walk goes depth first and ignores whether an object is active, so switched-off ones such
    // as Continue are found too. With duplicate names the first one met wins.
    for (auto* root : world.RootObjects())
      if (auto found = Search(*root, name)) return *found;
    ADD_FAILURE() << "no object " << name;
    // The function returns a reference and has nothing to refer to here, so it ends the run after
    // reporting the name.
    std::abort();
  }
  static platform::GameObject* Search(platform::GameObject& o, const char* name) {
    if (o.name() == name) return &o;
    for (int i = 0; i < o.transform().childCount(); ++i)
      if (auto* found = Search(o.transform().GetChild(i).gameObject(), name)) return found;
    return nullptr;
  }
  std::vector<std::string> TickerRows() {
    std::vector<std::string> rows;
    auto& ticker = Named("Ticker").transform();
    // Child order is the order of the rows on screen, so moving a row to the end shows up as a
    // change in this list.
    for (int i = 0; i < ticker.childCount(); ++i)
      rows.push_back(ticker.GetChild(i).gameObject().GetComponent<platform::ui::Text>()->text);
    return rows;
  }
  bool LabelShown(const char* label, const char* text) {
    auto& l = Named(label);
    // Both the group's alpha and the text object have to be on. A false result does not tell which
    // one is off, so a test that cares checks the alpha itself.
    return l.GetComponent<platform::ui::CanvasGroup>()->alpha == 1 && Named(text).activeSelf();
  }

  platform::TestWorld world;
};

TEST_F(MenuWidgets, TheTickerScrollsTheTopNewsOutAndAppendsTheNextInTurn) {
  EXPECT_EQ(TickerRows(), (std::vector<std::string>{"A", "B"}));
  auto& grid = *Named("Ticker").GetComponent<platform::ui::GridLayoutGroup>();
  // This stops just past the five-second wait, while the top row is still sliding out, so the
  // padding lies strictly between 0 and -24.
  world.StepSeconds(5.1f);
  EXPECT_LT(grid.padding.top, 0) << "scrolling one unit per physics step";
  EXPECT_GT(grid.padding.top, -24);
  world.StepSeconds(0.5f);
  EXPECT_EQ(TickerRows(), (std::vector<std::string>{"B", "C"}));
  // The padding returns to zero as the rows change; left negative, it would keep the new top row
  // shifted up.
  EXPECT_EQ(grid.padding.top, 0);
  world.StepSeconds(5.5f);
  // The news wraps around: after A, B and C the next row appended is A again.
  EXPECT_EQ(TickerRows(), (std::vector<std::string>{"C", "A"}));
}

TEST_F(MenuWidgets, AFloatingLabelFollowsItsAnchorOnScreenAndGoesWithIt) {
  EXPECT_TRUE(Named("Label").transform().parent() == &Named("HUD").transform()) << "moved under the canvas";
  EXPECT_TRUE(LabelShown("Label", "LabelText"));
  auto pos = Named("Label").GetComponent<platform::ui::RectTransform>()->screenPosition();
  // The anchor is straight ahead of the camera, so its label sits at half of the 1280 pixel width.
  EXPECT_NEAR(pos.x, 640, 1);
  EXPECT_GT(pos.y, 360) << "above the anchor";

  auto& anchor = Named("Anchor");
  // A point behind the camera can still project to a place on the screen, so the label has to be
  // hidden by a check of its own.
  anchor.transform().SetPosition({0, 1, -30});
  world.StepFrames(1);
  EXPECT_FALSE(LabelShown("Label", "LabelText")) << "behind the camera";
  EXPECT_EQ(Named("Label").GetComponent<platform::ui::CanvasGroup>()->alpha, 0);

  world.Destroy(anchor);
  world.StepFrames(2);
  EXPECT_FALSE(world.Find("Label"));
  // Both labels hang on the same anchor, so destroying it removes the two of them.
  EXPECT_FALSE(world.Find("BlockedLabel"));
}

TEST_F(MenuWidgets, ALabelThatMustNotBeBlockedShowsOnlyWhileTheLocalPlayerSeesTheAnchor) {
  // This label needs a player to look from, so it stays hidden until the match below is given one.
  EXPECT_FALSE(LabelShown("BlockedLabel", "BlockedLabelText")) << "no local player in the match";

  auto& match = world.CreateObject("Match").AddComponent<RoomMultiplayerMenu>();
  auto& player = world.CreateObject("Player");
  player.SetTag("Player");
  player.transform().SetPosition({0, 0, 6});
  player.AddComponent<platform::CharacterController>().center = {0, 1, 0};  // standing on its feet
  match.Player(player);
  world.StepFrames(2);

  EXPECT_TRUE(LabelShown("BlockedLabel", "BlockedLabelText"));

  auto& wall = world.CreateObject("Wall");
  // The wall spans x -5 to 5, y -3 to 7 and z 2.9 to 3.1, which puts it across the line from the
  // player at z 6 to the anchor.
  wall.transform().SetPosition({0, 2, 3});
  wall.AddComponent<platform::BoxCollider>().size = {10, 10, 0.2f};
  world.StepFrames(2);
  EXPECT_FALSE(LabelShown("BlockedLabel", "BlockedLabelText"));
  EXPECT_TRUE(LabelShown("Label", "LabelText")) << "the plain label ignores walls";
}

TEST_F(MenuWidgets, FrameRateCountersShowTheAverageOfEachInterval) {
  // The 80 frames last about 1.34 seconds at a steady 59.6 frames a second. One counter rounds
  // that to 60, the other prints it with two decimals.
  world.StepFrames(80, 1.0f / 59.6f);  // the second interval has only these frames
  EXPECT_EQ(Named("CounterText").GetComponent<platform::ui::Text>()->text, "60 FPS");
  auto& gui = world.system<platform::gui::GuiSystem>();
  const auto* label = gui.Find("59.60");
  ASSERT_TRUE(label);
  // The label keeps to the right edge: 1280 less its width of 120 puts its left side at 1160.
  EXPECT_EQ(label->rect, (platform::ui::Rect{1280 - 120, 65, 120, 80}));

  // With the time scale at zero, frames still pass but game time does not, so no new average may
  // replace the old one.
  world.time().SetTimeScale(0);
  world.StepFrames(60);
  EXPECT_TRUE(gui.Find("59.60")) << "a frozen game keeps the last figure";
}

TEST_F(MenuWidgets, TheScrollViewOpensWhereThePlayerLeftIt) {
  auto& scroll = *Named("Scroll").GetComponent<platform::ui::ScrollRect>();
  // Nothing is stored yet, so these are the starting values: 0.8 down the vertical axis and 0
  // across.
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.8f);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);
  scroll.SetNormalizedPosition({0.3f, 0.25f});
  // The two axes were given different values, so a mix-up between them would show after the load.
  world.Find("ScrollMemory")->SendMessage("SaveScroll");
  ASSERT_TRUE(world.Load("tests/frontend/widgets"));
  world.StepFrames(1);
  auto& again = *Named("Scroll").GetComponent<platform::ui::ScrollRect>();
  EXPECT_FLOAT_EQ(again.verticalNormalizedPosition(), 0.25f);
  EXPECT_FLOAT_EQ(again.horizontalNormalizedPosition(), 0.3f);
}

TEST_F(MenuWidgets, TheArrowTurnsTowardTheNearestObjectiveAboutTheChosenAxes) {
  auto& arrows = *Named("ArrowHolder").GetComponent<r_ArrowController>();
  // The scene name is the last part of the loaded path, without its folders.
  EXPECT_EQ(arrows.SceneName, "widgets");
  ASSERT_TRUE(arrows.m_Target);
  EXPECT_EQ(arrows.m_Target->gameObject().name(), "East") << "an object just as near does not take over";
  platform::vec3 e = arrows.m_Arrow->eulerAngles();
  // A yaw of 90 degrees points along positive x, and a yaw of 0, expected for the pickup below,
  // along positive z.
  EXPECT_NEAR(e.y, 90, 0.01);
  EXPECT_NEAR(e.x, 0, 0.01);

  auto& pickup = world.CreateObject("Pickup");
  pickup.SetTag("Pickup");
  // The pickup is nearer than East and lies 6 units up, so the arrow must change target and the
  // height can show in its pitch.
  pickup.transform().SetPosition({0, 6, 4});
  world.StepFrames(1);
  EXPECT_EQ(arrows.m_Target->gameObject().name(), "Pickup");
  e = arrows.m_Arrow->eulerAngles();
  EXPECT_NEAR(e.y, 0, 0.01);
  EXPECT_NEAR(e.x, 0, 0.01) << "horizontal: the climb is left out";

  arrows.m_FollowOption = m_FollowMode::Both;
  world.StepFrames(1);
  // The bound is loose on purpose of sign: a tilt either way, or one reported as an angle near
  // 360, passes as long as the arrow no longer lies flat.
  EXPECT_GT(std::abs(arrows.m_Arrow->eulerAngles().x), 1);

  auto& broken = *Named("BrokenArrowHolder").GetComponent<r_ArrowController>();
  // The holder is left without a target, so code that reads m_Target has to allow for an empty
  // one.
  EXPECT_FALSE(broken.m_Target) << "an empty tag stops the search before the others";
  EXPECT_TRUE(world.log().Contains("r_ArrowController: an empty tag"));
}

TEST_F(MenuWidgets, ThePosterTakesOneOfItsPicturesAndTheTopObjectIsKnown) {
  auto texture = world.resources().LoadContent<platform::Texture>("resources/icons/7");
  EXPECT_EQ(Named("Poster").GetComponent<platform::MeshRenderer>()->material.mainTexture, texture);
  EXPECT_EQ(TopInHierarchy::instance.get().get(), Named("Top").GetComponent<TopInHierarchy>().get());
}

TEST_F(MenuWidgets, TheFirstPlaySwitchesFollowTheFirstPressOfPlay) {
  EXPECT_TRUE(Named("Tutorial").activeSelf());
  EXPECT_FALSE(Named("Continue").activeSelf());
  // The message hides the hint and stores the flag; the Continue object is brought in by the
  // separate call on the shared instance below.
  Named("Tutorial").SendMessage("firstTimePlay");
  EXPECT_FALSE(Named("Tutorial").activeSelf());
  EXPECT_EQ(world.prefs().GetInt(kCheckGameConnectionKey), 1);
  ActiveScriptGui::instance->activeTemplatePlay();
  EXPECT_TRUE(Named("Continue").activeSelf());

  ASSERT_TRUE(world.Load("tests/frontend/widgets"));
  world.StepFrames(1);
  // Neither call is repeated after the load, so the stored flag alone has to set both objects.
  EXPECT_FALSE(Named("Tutorial").activeSelf());
  EXPECT_TRUE(Named("Continue").activeSelf());
}

}  // namespace
}  // namespace game
