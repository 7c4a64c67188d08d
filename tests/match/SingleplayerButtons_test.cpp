// The single-player buttons driven offline: the set-up menu's enemy and mode choices within the unlock
// lists, its start button, and the end screen's way on through the campaign.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "match/menu_flow.h"
#include "platform/scene.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/Save.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SingleplayerCreateMenu.h"
#include "singleplayer/UnlockLists.h"

namespace game::testing {
namespace {

// Runs one offline game whose progress is written to the preferences before the set-up scene
// loads. Tests then press buttons by name and look at three places: the live settings in
// ConnectMenu, the stored choices, and whether the scene was loaded again.
class SingleplayerButtons : public MenuFlow {
 protected:
  void SetUp() override { game = &Start(); }
  // Opens the set-up menu with what the unlock lists allow; its buttons start on the next frame.
  SingleplayerCreateMenu& OpenSetUp(std::vector<std::string> enemies, std::vector<std::string> modes) {
    // The preferences and the menu's Instance() belong to the current world, so this comes before
    // both.
    game->MakeCurrent();
    // The menu reads its unlock lists from the store when it starts, as a player's progress left them.
    m_PrefsHandler::SetString(unlocks::kEnemies, Joined(enemies));
    // The modes go under the key of the enemy type set at this moment, so a test that cares which
    // type they belong to must set enemyType before it calls OpenSetUp.
    m_PrefsHandler::SetString(unlocks::ModesKey(Menu(*game).enemyType), Joined(modes));
    EXPECT_TRUE(game->scenes().LoadScene("Singleplayer menu"));
    // The menu reads the lists as it starts, so it needs this frame before its handle is taken.
    Step();
    opened = SingleplayerCreateMenu::Instance()->Self<SingleplayerCreateMenu>();
    return *opened;
  }
  // Whether the set-up scene was loaded again since OpenSetUp made its menu; the menu is gone then, so the
  // handle taken at the opening is what tells.
  bool Reloaded() {
    // A reload asked for by a button shows only after a frame, so the handle is tested after the
    // step.
    Step();
    return !opened;
  }
  std::string Stored(const std::string& key) { return m_PrefsHandler::GetString(key, ""); }
  // Each name is followed by a semicolon, the last one too: Zombies and Humans give
  // "Zombies;Humans;", and no names give an empty string.
  static std::string Joined(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& n : names) list += n + ";";
    return list;
  }
  // A button counts as selected when its current colour equals its own selected colour. The result
  // follows the fixed order of the loop, so tests can compare whole lists.
  std::vector<std::string> SelectedEnemies() {
    std::vector<std::string> selected;
    for (const char* b : {"Zombies", "Humans", "Zombie Player"})
      if (Button(*game, b).curColor == Button(*game, b).SelectedColor) selected.push_back(b);
    return selected;
  }

  platform::TestWorld* game = nullptr;
  // Replaced by each OpenSetUp, so Reloaded() speaks only of the latest opening.
  platform::Ref<SingleplayerCreateMenu> opened;
};

TEST_F(SingleplayerButtons, OnlyTheLastChosenEnemysButtonSelectsItselfAndTheMenuIsNotReloaded) {
  // The stored enemy and the one in the settings differ on purpose, so the checks show that the
  // stored one wins.
  m_PrefsHandler::SetString("LastSpEnemy", "Humans");
  Menu(*game).enemyType = "Zombies";
  OpenSetUp({"Zombies", "Humans"}, {"SpFind Object"});
  EXPECT_EQ(SelectedEnemies(), std::vector<std::string>{"Humans"});
  EXPECT_EQ(Menu(*game).enemyType, "Humans");
  EXPECT_EQ(Stored("LastSpMode"), "SpFind Object");
  // OpenSetUp wrote its modes under the Zombies key, so this list was made by the menu itself when
  // Humans became the choice.
  EXPECT_EQ(Stored("HumansUnlockedGameModes"), "SpFind Object;");
  EXPECT_FALSE(Reloaded());
}

TEST_F(SingleplayerButtons, AChosenEnemyKindIsStoredAndReloadsTheMenuWhileALockedOneOnlySaysWhy) {
  m_PrefsHandler::SetString("LastSpEnemy", "Humans");
  Menu(*game).enemyType = "Humans";
  // Two modes are stored here, one more than the starting list, so overwriting it when the kind is
  // chosen would show.
  m_PrefsHandler::SetString("ImZombieUnlockedGameModes", "SpFind Object;SpTime;");
  auto* menu = &OpenSetUp({"Humans", "ImZombie"}, {"SpFind Object"});
  m_PrefsHandler::DeleteKey("LastSpEnemy");  // so that any choice stored from here on shows

  ASSERT_TRUE(Press(*game, "Humans"));
  EXPECT_EQ(Stored("LastSpEnemy"), "") << "the kind already chosen changes nothing";
  EXPECT_FALSE(Reloaded());

  // The list is changed on the live menu and not in the store, which locks Humans without opening
  // the menu again.
  menu->unlockedEnemys = {"ImZombie"};
  // Humans must not be the current kind here, or the press would end as the one above did, before
  // the lock matters.
  Menu(*game).enemyType = "Zombies";
  ASSERT_TRUE(Press(*game, "Humans"));
  EXPECT_EQ(Popup(*game), "To unlock this enemy type you need to complete all maps for all modes");
  EXPECT_EQ(Menu(*game).enemyType, "Zombies");
  EXPECT_EQ(Stored("LastSpEnemy"), "");
  EXPECT_FALSE(Reloaded());

  // The button's label and the stored name differ: "Zombie Player" stands for the kind "ImZombie".
  ASSERT_TRUE(Press(*game, "Zombie Player"));
  EXPECT_EQ(Menu(*game).enemyType, "ImZombie");
  EXPECT_EQ(Stored("LastSpEnemy"), "ImZombie");
  EXPECT_EQ(Stored("LastSpMode"), "SpFind Object");
  EXPECT_EQ(Stored("ImZombieUnlockedGameModes"), "SpFind Object;SpTime;") << "a stored mode list stays";
  EXPECT_TRUE(Reloaded());

  // The reload destroyed the old menu, so the pointer is taken anew. The enemy type is still
  // ImZombie, so the mode passed here goes under that key, and the Zombies list checked below is
  // the menu's own.
  menu = &OpenSetUp({}, {"SpFind Object"});
  ASSERT_TRUE(Press(*game, "Zombies"));
  EXPECT_EQ(Menu(*game).enemyType, "Zombies") << "zombies are never locked";
  EXPECT_EQ(Stored("ZombiesUnlockedGameModes"), "SpFind Object;");
  EXPECT_TRUE(Reloaded());
}

TEST_F(SingleplayerButtons, AModeButtonChoosesAnUnlockedModeAndShowsWhyALockedOneIsClosed) {
  // `locked` is the popup text expected while the mode is closed. It is null for the find-object
  // mode, which is the one left open in the locked round and so has no such text.
  struct Case {
    const char* button;
    const char* mode;
    const char* locked;
  };
  const Case cases[] = {
      {"Kill Zombies", "SpKill a number of zombies",
       "You must complete every map for the find object game mode before you unlock this game mode."},
      {"Survive Time", "SpTime", "You must complete every map for the kills game mode before you unlock this game mode."},
      {"Waves", "SpWave", "You must complete every map for the time survival game mode before you unlock this game mode."},
      {"Find Objects", "SpFind Object", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A value that is no mode name, so that a press that changes the mode shows, and so does one
    // that leaves it alone.
    Menu(*game).gameMode = "before";
    if (c.locked) {
      OpenSetUp({"Zombies"}, {"SpFind Object"});
      ASSERT_TRUE(Press(*game, c.button));
      EXPECT_EQ(Popup(*game), c.locked);
      EXPECT_EQ(Menu(*game).gameMode, "before");
      EXPECT_FALSE(Reloaded());
    }
    // Opened a second time with only this mode unlocked, which replaces the list of the locked
    // round. The same button must now store its mode and reload the menu.
    OpenSetUp({"Zombies"}, {c.mode});
    ASSERT_TRUE(Press(*game, c.button));
    EXPECT_EQ(Menu(*game).gameMode, c.mode);
    EXPECT_EQ(Stored("LastSpMode"), c.mode);
    EXPECT_TRUE(Reloaded());
  }
}

TEST_F(SingleplayerButtons, StartLoadsTheChosenMapAndCountsAnOfflineGame) {
  auto& menu = OpenSetUp({"Zombies"}, {"SpFind Object"});
  menu.selectedMap = "SpNext";
  // Starts the count at 4 so that the 5 below, in the account and in the preferences, can only
  // come from one more game.
  Authentication::instance->MyAccount->gamesPlayedsP(4);
  ASSERT_TRUE(Press(*game, "Start"));
  EXPECT_EQ(Popup(*game), "LOADING");
  EXPECT_TRUE(LoadingOverlayShown(*game));
  EXPECT_EQ(Authentication::instance->MyAccount->gamesPlayedsP(), 5);
  EXPECT_EQ(m_PrefsHandler::GetInt("GamesPlayedsP", m_PrefsHandler::kNoDefault), 5);
  EXPECT_TRUE(StepUntilScene(*game, "SpNext"));
}

// Adds a loaded campaign map to the offline game, so that the end screen's buttons can be pressed
// without playing the map.
class CampaignButtons : public SingleplayerButtons {
 protected:
  void SetUp() override {
    SingleplayerButtons::SetUp();
    EXPECT_TRUE(game->scenes().LoadScene("SpMap"));
    Step();
  }
  // Makes the resume record that Continue uses up. Tests keep a Ref to it, which turns false once
  // the record is destroyed.
  Save& PlaceSave() { return game->CreateObject("Resume").AddComponent<Save>(); }
};

TEST_F(CampaignButtons, ContinueStartsTheNextMissionOfTheChain) {
  // With A current and B next, Continue must move to B and take everything from B's entry: C as
  // the next id, SpTime, Humans and the scene SpMission. C needs no entry of its own for this
  // step.
  MissionHandler::m_missions = {{"A", "B", "SpFind Object", "Zombies", "SpMap", "Folder1"},
                                {"B", "C", "SpTime", "Humans", "SpMission", "Folder2"}};
  MissionHandler::m_curMissionID = "A";
  MissionHandler::m_nextMissionID = "B";
  platform::Ref<Save> save = PlaceSave().Self<Save>();
  ASSERT_TRUE(Press(*game, "Continue"));
  EXPECT_EQ(MissionHandler::m_curMissionID.get(), "B");
  EXPECT_EQ(MissionHandler::m_nextMissionID.get(), "C");
  EXPECT_EQ(Menu(*game).gameMode, "SpTime");
  EXPECT_EQ(Menu(*game).enemyType, "Humans");
  EXPECT_FALSE(save);
  EXPECT_TRUE(StepUntilScene(*game, "SpMission"));
}

TEST_F(CampaignButtons, WithoutANextMissionContinueTakesTheResumeRecordsLimitsToTheNextMap) {
  Save& save = PlaceSave();
  save.aiToKill = 7;
  // 150 s is 2.5 minutes, and the setting keeps 2, so the half minute is dropped.
  save.matchTimeInSeconds = 150;
  save.maxAi = 4;
  save.numberOfCollectibleObjectsToSpawn = 3;
  // `save` dangles once the button has destroyed the record, so the check after the press goes
  // through this Ref.
  platform::Ref<Save> record = save.Self<Save>();
  ASSERT_TRUE(Press(*game, "Continue"));
  ConnectMenu& settings = Menu(*game);
  EXPECT_EQ(settings.zombiesToKill, 7);
  EXPECT_EQ(settings.MatchTime, 2) << "whole minutes";
  EXPECT_EQ(settings.maxAi, 4);
  EXPECT_EQ(settings.objectsToFind, 3);
  EXPECT_FALSE(record);
  EXPECT_TRUE(StepUntilScene(*game, "SpNext"));
}

TEST_F(CampaignButtons, AtTheEndOfTheChainContinueAndExitOpenTheCampaignMenu) {
  for (const char* button : {"Continue", "Exit"}) {
    SCOPED_TRACE(button);
    // Loaded again for each button, because the first press leaves for the campaign menu.
    ASSERT_TRUE(game->scenes().LoadScene("SpMap"));
    // Cleared before the first frame of the scene. With neither a next mission nor a next map,
    // both buttons have only the campaign menu to go to.
    game->Find("Match")->GetComponent<SinglePlayerGameManager>()->nextMap.clear();
    Step();
    ASSERT_TRUE(Press(*game, button));
    EXPECT_TRUE(StepUntilScene(*game, "CampaignMenu"));
  }
}

}  // namespace
}  // namespace game::testing
