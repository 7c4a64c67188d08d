// The lobby's steppers for the round time and the room size, worked with their arrow buttons.

#include <gtest/gtest.h>

#include "core/IntegerSettingController.h"
#include "match/ConnectMenu.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

// Gives each test a fresh world with the stepper scene loaded and one frame run, so the
// controllers have started before a button is pressed.
class Steppers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/ui/steppers"));
    world.StepFrames(1);
  }
  game::ConnectMenu& menu() { return *game::ConnectMenu::instance.get(); }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  std::string Shown(const char* name) { return ui().ShownText(name); }
  // The presses follow each other with no frame between them. The single frame at the end gives
  // per-frame work only the final result.
  void PressTimes(const char* button, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(ui().Press(button));
    world.StepFrames(1);
  }
  // Writes the mode straight into the menu. The frame is needed for the controllers to notice the
  // change.
  void SwitchMode(const char* mode) {
    menu().gameMode = mode;
    world.StepFrames(1);
  }
  game::IntegerSettingController& controller(const char* name) {
    return *world.Find(name)->GetComponent<game::IntegerSettingController>();
  }

  platform::TestWorld world;
};

TEST_F(Steppers, ArrowsStepWithinTheOptions) {
  EXPECT_EQ(Shown("Players"), "8") << "entering TDM chooses index 3";
  // Nine presses are more than the list has steps, so the index must stop at 6, the last option.
  // The menu holds the index, and the text shows the option found there.
  PressTimes("LongerRound", 9);
  EXPECT_EQ(menu().roundDuration, 6);
  EXPECT_EQ(Shown("RoundTime"), "60");
  PressTimes("ShorterRound", 9);
  EXPECT_EQ(menu().roundDuration, 0);
  EXPECT_EQ(Shown("RoundTime"), "1");

  // From index 3 three presses would reach 6, but the list ends at index 4, shown as 10.
  PressTimes("MorePlayers", 3);
  EXPECT_EQ(menu().maxPlayers, 4);
  EXPECT_EQ(Shown("Players"), "10");
  PressTimes("FewerPlayers", 9);
  EXPECT_EQ(Shown("Players"), "2");
}

TEST_F(Steppers, ChangingTheModeSetsTheRoomSizeItSuits) {
  // The order matters, because each row is entered from the mode of the row before it.
  struct Step {
    const char* mode;
    int index;
  } steps[] = {
      {"Survival", 1}, {"DM", 3}, {"YouVsBots", 1}, {"Survival", 1}, {"FindObject", 3}, {"TDM", 3},
  };
  for (const Step& s : steps) {
    SwitchMode(s.mode);
    EXPECT_EQ(menu().maxPlayers, s.index) << "entering " << s.mode;
  }
  // TDM left index 3, so one press gives 2. A mode change that set the room size again would show
  // up as 3.
  PressTimes("FewerPlayers", 1);
  SwitchMode("GunGame");
  EXPECT_EQ(menu().maxPlayers, 2) << "moving between the three shooting modes keeps the choice";

  // Against bots the room stops at six: one step to index 3 is taken back in the next frame.
  SwitchMode("Survival");
  PressTimes("MorePlayers", 1);
  // Pressed directly, because PressTimes would run a frame and the value would be taken back
  // before it could be read.
  ASSERT_TRUE(ui().Press("MorePlayers"));
  ASSERT_TRUE(ui().Press("MorePlayers"));
  EXPECT_EQ(menu().maxPlayers, 3);
  world.StepFrames(1);
  EXPECT_EQ(menu().maxPlayers, 2);
  EXPECT_EQ(Shown("Players"), "6");
}

TEST_F(Steppers, AChoiceOutsideTheOptionsIsMendedBeforeItIsShown) {
  struct Case {
    game::SettingType type;
    int chosen;
    int mended;
    const char* shown;
  } cases[] = {
      {game::SettingType::MaxPlayers, 10, 4, "10"},  // a player count: its place in the list
      {game::SettingType::MaxPlayers, 7, 0, "2"},    // a count that is not offered
      {game::SettingType::MaxPlayers, -1, 0, "2"},
      {game::SettingType::RoundTime, 99, 6, "60"},
      {game::SettingType::RoundTime, -3, 0, "1"},
  };
  for (const Case& c : cases) {
    auto& stepper = controller(c.type == game::SettingType::MaxPlayers ? "Players" : "RoundTime");
    // A reference into the menu, so the bad value reaches the controller and the check reads what
    // Feed wrote back.
    int& chosen = c.type == game::SettingType::MaxPlayers ? menu().maxPlayers : menu().roundDuration;
    chosen = c.chosen;
    stepper.Feed();
    EXPECT_EQ(chosen, c.mended) << c.chosen;
    EXPECT_EQ(stepper.text->text, c.shown) << c.chosen;
  }
  // Done last, because it empties the menu's own list. Next must then cope with having no index to
  // land on.
  menu().timeOptions.clear();
  controller("RoundTime").Next();
  EXPECT_EQ(Shown("RoundTime"), "") << "no options, nothing to show";
}

}  // namespace
