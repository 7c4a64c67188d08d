// The test map's own menu, finish zone and slow motion, played through.

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/MainMenu.h"
#include "frontend/SlowMotionEffect.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/render_settings.h"
#include "platform/scene.h"
#include "platform/test_world.h"
#include "platform/ui/gui.h"
#include "player/FPScontroller.h"

namespace game {
namespace {

// Plays the menu scene through its GUI as a player would and checks the time scale, the screen,
// the timer and the drawn texts. Start fills the display's resolution list before it loads the
// scene, so it has to come first in a test. Press and Tap then send one input and run two frames,
// after which the result can be read from the GUI, the menu or the world. The menu opens paused,
// so tests that need running time press Start Game first.
class DemoMenu : public ::testing::Test {
 protected:
  // Sizes grow by 160 x 90 from 640 x 480, so index 3 of the default seven is 1120 x 750. The
  // return type has to stay void, because a failing ASSERT_TRUE returns without a value.
  void Start(int resolutionCount = 7) {
    world.MakeCurrent();
    auto& display = platform::Display::Of(world);
    display.resolutions.clear();
    for (int i = 0; i < resolutionCount; ++i) display.resolutions.push_back({640 + 160 * i, 480 + 90 * i});
    ASSERT_TRUE(world.Load("tests/frontend/demo"));
    world.StepFrames(2);
  }
  MainMenu& menu() { return world.Find<MainMenu>(); }
  platform::gui::GuiSystem& gui() { return world.system<platform::gui::GuiSystem>(); }
  bool Drawn(const std::string& text) { return gui().Find(text) != nullptr; }
  // Pressed in the next frame, whose windows are already drawn; the frame after shows the result.
  void Press(const char* button) {
    ASSERT_TRUE(gui().Press(button)) << button;
    world.StepFrames(2);
  }
  // Down for a frame, then up again, so the next tap is a new press.
  void Tap(const char* key) {
    world.input().Tap(key);
    world.StepFrames(2);
  }
  // Everything the GUI drew, hidden by scrolling or not.
  std::vector<std::string> AllDrawn() {
    std::vector<std::string> texts;
    for (const auto& item : gui().drawn()) texts.push_back(item.text);
    return texts;
  }
  float timeScale() { return world.time().timeScale(); }

  platform::TestWorld world;
};

TEST_F(DemoMenu, TheMenuOpensPausedWithTheMiddleResolutionAndTheKeyHelp) {
  Start();
  EXPECT_FLOAT_EQ(timeScale(), 0.0001f) << "paused, yet not stopped";
  EXPECT_EQ(menu().resolutionIndex, 3);
  for (const char* text : {"Main Menu", "Resolution", "Quality", "Start Game", "1120 x 750", "Find the way out", "0:00"})
    EXPECT_TRUE(Drawn(text)) << text;
  auto texts = AllDrawn();
  auto first = std::find(texts.begin(), texts.end(), "Tab - Main Menu");
  // Thirteen help lines, offsets 0 to 12, must be there before the last one can be read.
  ASSERT_LE(first + 13, texts.end());
  EXPECT_EQ(*(first + 1), "Q - slow motion");
  EXPECT_EQ(*(first + 12), "While selected STW-25 press G for flashlight");
  ASSERT_TRUE(menu().weaponManager && menu().weaponManager->SelectedWeapon);
  EXPECT_FALSE(menu().weaponManager->SelectedWeapon->gameObject().activeSelf()) << "no weapon before the start";

  Tap("Q");
  EXPECT_FLOAT_EQ(timeScale(), 0.0001f) << "no slow motion while paused";
  EXPECT_TRUE(Drawn("Slow Mo: False"));
}

TEST_F(DemoMenu, OneResolutionIsTheOneSelected) {
  Start(1);
  EXPECT_EQ(menu().resolutionIndex, 0);
}

TEST_F(DemoMenu, StartingRunsTheTimerAndTabPausesEvenWithAShopOpen) {
  Start();
  Press("Start Game");
  EXPECT_FLOAT_EQ(timeScale(), 1);
  EXPECT_FALSE(Drawn("Main Menu"));
  EXPECT_TRUE(menu().weaponManager->SelectedWeapon->gameObject().activeSelf());
  world.StepSeconds(2.1f);
  EXPECT_TRUE(Drawn("0:02"));
  // 125.4 s is 2 * 60 + 5.4, so with the fraction dropped the clock reads 2:05.
  menu().timer = 125.4f;
  world.StepFrames(1);
  EXPECT_TRUE(Drawn("2:05"));

  Tap("Tab");
  EXPECT_FALSE(world.Find("ShopPanel")) << "the shop closes";
  EXPECT_FLOAT_EQ(timeScale(), 0.0001f) << "and the menu still pauses";
  EXPECT_TRUE(Drawn("Restart Game"));
  float frozen = menu().timer;
  world.StepSeconds(1);
  // One second at scale 0.0001 is worth 0.0001 s of game time, which the tolerance covers.
  EXPECT_NEAR(menu().timer, frozen, 0.001f);
  Tap("Tab");
  EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(DemoMenu, PTogglesFullScreenAndLeavingItAppliesTheSelectedResolution) {
  Start();
  auto& display = platform::Display::Of(world);
  Tap("P");
  EXPECT_TRUE(display.fullScreen());
  // Index 3 is still selected from the start, hence 1120 x 750.
  Tap("P");
  EXPECT_FALSE(display.fullScreen());
  EXPECT_EQ(world.screen().width, 1120);
  EXPECT_EQ(world.screen().height, 750);

  Press("640 x 480");
  EXPECT_EQ(menu().resolutionIndex, 0);
  EXPECT_EQ(world.screen().width, 640);
}

TEST_F(DemoMenu, TheFinishZoneTakesThePlayerToTheRewardAndStopsTheClock) {
  Start();
  Press("Start Game");
  auto& player = world.Find<FPScontroller>().gameObject();
  player.transform().SetPosition({0, 0.1f, 20});
  world.StepSeconds(0.2f);
  const auto* prompt = gui().Find("Press ´F´ for MORE GUNS!        ");
  ASSERT_TRUE(prompt);
  // The prompt gets 9 units for each of its 32 characters, the eight trailing spaces included. In
  // UTF-8 each ´ takes two bytes, so counting bytes would give 34 and a wider box.
  EXPECT_FLOAT_EQ(prompt->rect.width, 9 * 32);
  EXPECT_FLOAT_EQ(prompt->rect.height, 50);

  // Set just before F so that the finishing time is known. A clock still running through the two
  // seconds below would show 2:07.
  menu().timer = 125.4f;
  Tap("F");
  EXPECT_NEAR(player.transform().position().x, 30, 0.01);
  EXPECT_TRUE(world.Find("Weaps"));
  EXPECT_FALSE(world.Find("Exit"));
  EXPECT_FALSE(platform::RenderSettings::Of(world).fog);
  EXPECT_TRUE(menu().finishedGame);
  world.StepSeconds(2);
  EXPECT_TRUE(Drawn("Your Time | 2:05")) << "the clock stopped";
  Tap("Tab");
  EXPECT_TRUE(Drawn("Objective: Completed with time: 2:05 min"));

  Press("Restart Game");
  EXPECT_EQ(world.scenes().activeScene().buildIndex(), 0);
  // Tab had paused the game again, so the restart has to lift the 0.0001 as well as load the first
  // scene.
  EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(DemoMenu, QSlowsTimeSoundAndPhysicsAndBringsThemBack) {
  Start();
  Press("Start Game");
  auto& ambience = *world.Find("Ambience")->GetComponent<platform::AudioSource>();
  Tap("Q");
  EXPECT_FLOAT_EQ(timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(ambience.pitch, 0.5f);
  // A quarter of the usual 0.02 although time runs at half speed, so the expected value can't be
  // had by scaling with 0.5.
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.005f);
  world.StepFrames(1);
  EXPECT_TRUE(Drawn("Slow Mo: True"));
  Tap("Q");
  EXPECT_FLOAT_EQ(timeScale(), 1);
  EXPECT_FLOAT_EQ(ambience.pitch, 1);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime(), 0.02f);
}

}  // namespace
}  // namespace game
