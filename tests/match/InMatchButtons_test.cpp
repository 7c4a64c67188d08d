// The online test map's buttons pressed by players in one room: the team buttons, the pause menu's team
// change and screens, and the weapon grid's slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/MenuButton.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/quality_settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/AiSpawner.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

// Plays the online map through its buttons: a test enters players, presses a button by its name in
// one player's world, steps the worlds, and reads the result from the HUD, the match manager or
// another player's world. Press fails for a button that is not on screen, so a false result is
// itself a check. Once a player is in the match the menu is closed, and OpenScoreboard has to
// bring it back before the next press.
class InMatchButtons : public OnlineMatch {
 protected:
  static std::string Team(platform::TestWorld& w, const std::string& name) {
    auto v = PlayerProperty(w, name, protocol::player::TeamName);
    // A player without a team has no string here and reads as "".
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
  }
  // Tab brings the scoreboard and its menu back over a running match.
  void OpenScoreboard(platform::TestWorld& w) {
    w.input().Tap("Tab");
    Step(2);
  }
};

TEST_F(InMatchButtons, TeamButtonsSpawnThePlayerInTheirTeamForEveryone) {
  auto& ann = Enter("ann");
  auto& bob = Enter("bob");
  ASSERT_TRUE(Press(ann, "Join Red"));
  ASSERT_TRUE(Press(bob, "Join Blue"));
  Step(10);
  // Both worlds are asked about both players, so a choice that stayed on the client that made it
  // would fail.
  for (auto* w : {&ann, &bob}) {
    EXPECT_EQ(Team(*w, "ann"), TeamName(1));
    EXPECT_EQ(Team(*w, "bob"), TeamName(2));
    EXPECT_TRUE(CharacterOf(*w, "ann"));
    EXPECT_TRUE(CharacterOf(*w, "bob"));
  }
  // Each position is read in the other player's world, so it also shows that the spawn point was
  // sent along. Red spawns at negative x, blue at positive x.
  EXPECT_LT(CharacterOf(bob, "ann")->transform().position().x, 0) << "at a red spawn point";
  EXPECT_GT(CharacterOf(ann, "bob")->transform().position().x, 0) << "at a blue spawn point";
  EXPECT_FALSE(Manager(ann).isPaused);
  EXPECT_TRUE(ann.log().Contains("Trying to enter team: " + TeamName(1)));
  EXPECT_EQ(Feed(ann).seen, std::vector<std::string>{"joined " + TeamName(1)});
  EXPECT_EQ(Feed(bob).seen, std::vector<std::string>{"joined " + TeamName(2)});
}

TEST_F(InMatchButtons, InFindObjectTheSecondTeamsButtonShowsTheObjectsToFindOnItsFirstPressOnly) {
  auto& ann = Enter("ann", "FindObject");
  ann.MakeCurrent();
  RoomMultiplayerMenu& manager = Manager(ann);
  // The number shows up again in the goal text, "Find 5 Objects".
  manager.numberOfCollectibleObjectsToSpawn = 5;
  auto& remaining = ann.CreateObject("Objects Remaining");
  manager.objectsRemainingText = remaining.AddComponent<platform::ui::Text>();
  // The texts start hidden, so that finding them active later proves the button press showed them.
  // The title needs its own check, as activating its parent would not change its own flag.
  remaining.SetActive(false);
  auto& display = ann.CreateObject("Find Objects");
  auto& title = ann.CreateObject("Title");
  auto& goal = ann.CreateObject("Goal");
  title.transform().SetParent(&display.transform());
  goal.transform().SetParent(&display.transform());
  auto& goalText = goal.AddComponent<platform::ui::Text>();
  title.SetActive(false);
  display.SetActive(false);
  ann.CreateObject("Spawner").AddComponent<AiSpawner>().findObjectModeUI = display;
  Step();

  // The search offers only the second team's button; the first team's, not on screen, would never show it.
  EXPECT_FALSE(Press(ann, "Join Red"));
  EXPECT_FALSE(Press(ann, "Join Blue"));
  // Press refuses a button that is not shown, so the click is handed straight to the component,
  // looked up with inactive objects included.
  for (const auto& button : ann.FindObjectsOfType<MenuButton>(true))
    if (button->name() == "Join Red") button->OnPointerClick({});
  Step();
  EXPECT_FALSE(display.activeSelf()) << "never for the first team";
  OpenScoreboard(ann);
  ASSERT_TRUE(Press(ann, "Play Find Objects"));
  Step(3);
  EXPECT_EQ(Team(ann, "ann"), TeamName(2));
  EXPECT_TRUE(display.activeSelf());
  EXPECT_TRUE(title.activeSelf());
  EXPECT_TRUE(remaining.activeSelf());
  EXPECT_EQ(goalText.text, "Find 5 Objects Hidded In Map To Complete Mission.");

  // Hidden by hand, so the second press would be seen if it showed the display again.
  display.SetActive(false);
  OpenScoreboard(ann);
  ASSERT_TRUE(Press(ann, "Play Find Objects"));
  Step(3);
  EXPECT_FALSE(display.activeSelf()) << "once per button and map";
  EXPECT_TRUE(CharacterOf(ann, "ann"));
}

// What the map offers in each mode: the team choice fits the mode (two sides, one way in for everyone, or
// the players' side only), a line says how the round is won, and what has no place in a mode is not there
// (the sides' scores where everyone is on his own).
TEST_F(InMatchButtons, TheTeamChoiceAndTheMapFitEachMode) {
  // Only these names are compared; whatever else a mode shows or hides does not affect the test.
  const std::vector<std::string> watched = {"Join Red",        "Join Blue", "Play",       "Play Find Objects",
                                            "Change Team",     "Kill Limit Goal", "Open Goal", "Waves Goal",
                                            "Ground Weapons"};
  const std::map<std::string, std::set<std::string>> shown = {
      {"TDM", {"Join Red", "Join Blue", "Change Team", "Kill Limit Goal", "Ground Weapons"}},
      {"DM", {"Play", "Kill Limit Goal", "Ground Weapons"}},
      {"YouVsBots", {"Join Red", "Kill Limit Goal", "Ground Weapons"}},
      {"GunGame", {"Play", "Open Goal"}},
      {"FindObject", {"Play Find Objects", "Open Goal"}},
      {"Survival", {"Join Red", "Open Goal", "Waves Goal", "Ground Weapons"}}};
  for (const auto& [mode, expected] : shown) {
    SCOPED_TRACE(mode);
    // Without a fresh name the next player would enter the room of the mode before, with that
    // mode's settings.
    roomName.clear();
    auto& w = Enter("ann " + mode, mode);
    Step(2);
    std::set<std::string> seen;
    // Inactive objects are searched too, and activeSelf looks at the object's own flag, so a
    // button counts as offered even while the menu above it is closed. The set merges several
    // components on one object.
    for (const auto& each : w.FindObjectsOfType<platform::Behaviour>(true))
      if (std::ranges::count(watched, each->name()) && each->gameObject().activeSelf()) seen.insert(each->name());
    EXPECT_EQ(seen, expected);

    // In play, the bar over the match shows the two sides' scores only where there are sides.
    if (mode == "TDM") continue;  // the team match has a bar of its own
    // Takes the one way in that the mode offers; the modes without a "Play" button of either kind
    // all have "Join Red".
    const char* way = expected.count("Play") ? "Play" : expected.count("Play Find Objects") ? "Play Find Objects" : "Join Red";
    ASSERT_TRUE(Press(w, way));
    Step(5);
    bool sides = mode == "YouVsBots" || mode == "Survival";
    int scores = 0;
    for (const auto& text : w.FindObjectsOfType<platform::ui::Text>(true)) {
      if (text->name() != "Team A Score" && text->name() != "Team B Score") continue;
      ++scores;
      // Here the whole chain of parents counts, because the scores have to be really visible in
      // play.
      EXPECT_EQ(text->gameObject().activeInHierarchy(), sides) << text->name();
    }
    // Makes sure that both score texts were found, as the loop would also pass if there were none.
    EXPECT_EQ(scores, 2);
  }
}

TEST_F(InMatchButtons, ChangeTeamMovesASpectatorToTheFirstTeamAndThenBetweenTheTwo) {
  auto& ann = Enter("ann");
  auto& bob = Enter("bob");
  const std::string expected[] = {TeamName(1), TeamName(2), TeamName(1)};
  for (const std::string& team : expected) {
    ASSERT_TRUE(Press(ann, "Change Team"));
    Step(3);
    // Read in bob's world, so the change has gone through the server. A spectator starts without a
    // team and goes to 1, then 2, then back to 1.
    EXPECT_EQ(Team(bob, "ann"), team);
  }
  EXPECT_FALSE(CharacterOf(bob, "ann")) << "a team change spawns nobody";
}

TEST_F(InMatchButtons, ThePauseMenuButtonsSwitchTheHudScreens) {
  auto& ann = Play("ann", 1);
  auto& hud = *Local(ann, IngameInterface::instance);
  EXPECT_FALSE(Press(ann, "Match Settings")) << "the menu is closed while playing";
  OpenScoreboard(ann);
  ASSERT_TRUE(Press(ann, "Match Settings"));
  // Screen 2 is the settings screen; -1 means that no screen is open.
  EXPECT_EQ(hud.curScreen, 2);
  OpenScoreboard(ann);
  ASSERT_TRUE(Press(ann, "Resume"));
  EXPECT_EQ(hud.curScreen, -1);
}

TEST_F(InMatchButtons, TheSettingsScreenShowsThePanelWhoseButtonsChangeTheQualityAndLeadBackToTheMatch) {
  auto& ann = Enter("ann");
  auto& ui = ann.system<platform::ui::UiSystem>();
  ASSERT_TRUE(Press(ann, "Match Settings"));
  EXPECT_TRUE(ui.IsShown("Match Settings Panel"));
  EXPECT_FALSE(ui.IsShown("Leave Match")) << "the pause menu gives way to the settings";
  // A copy of the label, kept to compare with after the press has changed it.
  const std::string quality = ui.ShownText("Match Quality");
  EXPECT_EQ(quality, ann.system<platform::QualitySettings>().name());
  EXPECT_TRUE(ui.IsShown("Match Sensitivity"));

  ASSERT_TRUE(Press(ann, "Match Previous Quality"));
  EXPECT_NE(ui.ShownText("Match Quality"), quality);
  EXPECT_EQ(ui.ShownText("Match Quality"), ann.system<platform::QualitySettings>().name());

  ASSERT_TRUE(Press(ann, "Settings Done"));
  EXPECT_FALSE(ui.IsShown("Match Settings Panel"));
  EXPECT_EQ(Local(ann, IngameInterface::instance)->curScreen, -1);
}

TEST_F(InMatchButtons, ASlotOfTheWeaponGridTakesTheGunOfItsPlaceExceptWhileDriving) {
  auto& ann = Enter("ann");
  const auto& catalogue = Local(ann, GameResources::instance)->GameWeapons;
  // The first two entries, knife and grenade, get no slot, so six weapons make four slots and slot
  // n stands for inventory entry n + 2. The loadout is set before joining because the spawned
  // character is equipped from it.
  Local(ann, ConnectMenu::instance)->Loadout.assign(catalogue.begin(), catalogue.begin() + 6);
  ASSERT_TRUE(Press(ann, "Join Red"));
  Step(30);
  AmmoDisplay& display = *Local(ann, AmmoDisplay::instance);
  WeaponManager& inventory = *Local(ann, WeaponManager::instance);
  // A tap is not taken while a weapon is still being drawn, so the test waits until switching is
  // allowed.
  ASSERT_TRUE(StepUntil([&] { return inventory.canSwitch; }));
  platform::Transform& grid = display.weaponsAvailableGrid->transform();
  ASSERT_EQ(grid.childCount(), 4) << "one slot per gun";
  // A tap on a slot, as the toolkit hands it on.
  auto tap = [&](int slot) {
    ann.MakeCurrent();
    platform::ui::SendPointer(grid.GetChild(slot).gameObject(), platform::ui::PointerCall::Click, {});
  };

  tap(2);
  EXPECT_EQ(inventory.index, 4) << "the third slot is the inventory's fifth entry";
  // The switch has to be over before the next tap, or that tap could be refused for this reason
  // and not for the driving.
  ASSERT_TRUE(StepUntil([&] { return inventory.canSwitch; }));
  display.mode = AmmoDisplayMode::Vehicle;
  tap(0);
  // A full second, so that a switch that was merely delayed would show as well.
  Step(60);
  EXPECT_EQ(inventory.index, 4) << "no switch while driving";
  display.mode = AmmoDisplayMode::Player;
  tap(0);
  // The same tap works again on foot: slot 0 is entry 2.
  EXPECT_EQ(inventory.index, 2);
}

}  // namespace
}  // namespace game::testing
