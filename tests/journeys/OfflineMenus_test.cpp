// The offline menus as a player moves through them: each has a way back, the campaign tells what each
// mission asks before it is chosen, the set-up menu's pickers set the match and its map page shows each
// map, the level page refuses a level not yet reached, and the pause menu leads to the settings and back.

#include <algorithm>
#include <string>
#include <utility>

#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"
#include "platform/assets.h"
#include "platform/prefs_store.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/UnlockLists.h"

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

// Each mode's picker steps through its numbers and the match started after it plays to the number shown.
TEST_F(OfflineMenus, EachModesPickerSetsTheMatchItStarts) {
  struct Case {
    const char* modeButton;
    int nexts;            // presses of ">" after one "<" at the first number, which changes nothing
    const char* number;   // then shown by the picker
    const char* matchLine;
  };
  for (const Case& c : {Case{"Find objects", 1, "5", "Find 5 Objects Hidded In Map To Complete Mission."},
                        Case{"Kill a number", 3, "30", "Ai remaining: 0/30"},
                        Case{"Survive a time", 1, "5", "Try to survive 5 minutes"}}) {
    SCOPED_TRACE(c.modeButton);
    worlds.clear();
    auto& game = Guest(c.modeButton);
    game.MakeCurrent();
    m_PrefsHandler::SetString(unlocks::ModesKey("Zombies"), "SpFind Object;SpKill a number of zombies;SpTime;");
    ASSERT_TRUE(Click(game, "Play offline"));
    ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);
    ASSERT_TRUE(Click(game, c.modeButton));
    ASSERT_TRUE(Click(game, "<"));
    for (int i = 0; i < c.nexts; ++i) ASSERT_TRUE(Click(game, ">"));
    EXPECT_TRUE(Shows(game, c.number)) << Describe(Texts(game));
    ASSERT_TRUE(Click(game, "Choose a map"));
    ASSERT_TRUE(Click(game, "Start"));
    ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
    EXPECT_TRUE(StepUntilShown(game, c.matchLine, 2)) << Describe(Texts(game));
  }
}

// The map page shows each offline map as its picture over its name; a map not yet open is locked.
TEST_F(OfflineMenus, TheMapPageShowsEachMapsPreview) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Choose a map"));
  game.MakeCurrent();
  auto items = game.system<platform::ui::UiSystem>().Frame();
  for (auto [scene, shown] : {std::pair{"SpEmpire", "Empire"}, {"SpDocks", "Docks"}, {"SpQuarry", "Quarry"}, {"SpFarm", "Farm"}}) {
    SCOPED_TRACE(shown);
    auto name = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.visible() && i.shownText == shown; });
    ASSERT_NE(name, items.end()) << Describe(Texts(game));
    auto preview = std::find_if(items.begin(), items.end(), [&](const auto& i) {
      return i.visible() && i.texture && i.texture->path() == std::string("textures/maps/") + scene;
    });
    ASSERT_NE(preview, items.end()) << "no preview of " << scene;
    EXPECT_GT(preview->texture->width, 0);
    EXPECT_GT(preview->rect.y, name->rect.center().y) << "the picture stands over the name";
    EXPECT_NEAR(preview->rect.center().x, name->rect.center().x, 1);
  }
  ASSERT_TRUE(Click(game, "Docks"));
  EXPECT_EQ(Popup(game), "You need to unlock the maps before this one for this game mode before you can play this one!");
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
