// The offline menus as a player moves through them: each has a way back, the campaign tells what each
// mission asks before it is chosen, the level page refuses a level not yet reached, and the pause menu
// leads to the settings and back.

#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"
#include "platform/prefs_store.h"

namespace game::testing {
namespace {

using OfflineMenus = Journey;

TEST_F(OfflineMenus, EveryOfflineMenuLeadsBackToTheLobby) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);

  ASSERT_TRUE(Click(game, "Campaign"));
  ASSERT_TRUE(StepUntilScene(game, "CampaignMenu")) << Popup(game) << Errors(game);
  EXPECT_TRUE(Shows(game, "Empire\nFind the objects\nZombies")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Docks\nKill 12\nZombies")) << "the second mission's goal shows before it is played";
  ASSERT_TRUE(Click(game, "Back"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);

  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Back"));
  EXPECT_TRUE(Shows(game, "Single player")) << "the map page goes back to the set-up page";

  ASSERT_TRUE(Click(game, "Levels"));
  ASSERT_TRUE(StepUntilScene(game, "Level select")) << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "2"));
  Step(10);
  EXPECT_EQ(Scene(game), "Level select") << "a level not yet reached stays shut";
  ASSERT_TRUE(Click(game, "Back"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);

  ASSERT_TRUE(Click(game, "Back"));
  EXPECT_TRUE(StepUntilScene(game, "Main")) << Scene(game) << " " << Popup(game) << Errors(game);
}

TEST_F(OfflineMenus, AReachedLevelPlaysItsMap) {
  auto& game = Guest();
  game.prefs().SetInt("LevelPassed", 2);
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Levels"));
  ASSERT_TRUE(StepUntilScene(game, "Level select"));
  ASSERT_TRUE(Click(game, "2"));
  EXPECT_TRUE(StepUntilScene(game, "SpDocks")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "$ 2500", 2)) << Describe(Texts(game));
}

// Paused, the player opens the settings, goes back with Tab, and leaves to where the end screen leaves to.
TEST_F(OfflineMenus, ThePauseMenuLeadsToTheSettingsAndOutToTheSetUpMenu) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  game.input().Tap("Tab");
  Step(2);
  ASSERT_TRUE(Shows(game, "Paused")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Settings"));
  EXPECT_TRUE(Shows(game, "Volume")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Shadows"));
  EXPECT_FALSE(Shows(game, "Paused"));
  game.input().Tap("Tab");
  Step(2);
  EXPECT_TRUE(Shows(game, "Paused")) << "Tab steps back from the settings";
  EXPECT_FALSE(Shows(game, "Volume"));
  ASSERT_TRUE(Click(game, "Settings"));
  ASSERT_TRUE(Click(game, "Back"));
  EXPECT_TRUE(Shows(game, "Paused")) << "so does the settings page's own button";

  ASSERT_TRUE(Click(game, "Leave"));
  EXPECT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
}

}  // namespace
}  // namespace game::testing
