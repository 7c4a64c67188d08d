// The end of an offline match: the unlocks of the custom progression, best times, the end screen and what
// the account counts, and the states of campaign missions.

#include "core/m_PrefsHandler.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/SingleplayerWinScreen.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

// Fixture for matches that a test ends itself, by EndGame or by the player's death. Stored
// preferences outlast a map load, so a test can play several matches and see what the later ones
// find.
class EndOfMatch : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    settings->maxAi = 0;
    settings->zombiesToKill = 50;  // no goal reached before the test ends the match
    settings->objectsToFind = 3;
    settings->MatchTime = 5;
  }
  // A match on the test map, whose own next map is none.
  void Play(const std::string& enemy, const std::string& mode, const char* nextMap = nullptr) {
    settings->enemyType = enemy;
    settings->gameMode = mode;
    LoadMatch();
    // Set after the load, since the manager of the newly loaded map is the one that has to hold
    // it.
    if (nextMap) Manager().nextMap = nextMap;
  }
  static std::string Stored(const std::string& key) { return m_PrefsHandler::GetString(key, ""); }
  static int StoredInt(const std::string& key) {
    // -1 stands for a key that was never stored, which keeps it apart from a stored 0.
    return m_PrefsHandler::HasKey(key) ? m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault) : -1;
  }
  SingleplayerWinScreen& Screen() { return *SingleplayerWinScreen::Instance(); }
  static std::string LineOf(const platform::Ref<platform::GameObject>& holder) {
    if (!holder->activeInHierarchy()) return "(hidden)";
    return holder->GetComponentInChildren<platform::ui::Text>(true)->text;
  }
  std::string Unlocked() {
    auto& line = *Manager().unlockedMessage;
    return line.gameObject().activeSelf() ? line.text : "(none)";
  }
  // The player dies; the end screen follows four seconds later.
  void Lose() {
    Health().DoDamage(1000);
    world.StepFrames(1);
  }
};

TEST_F(EndOfMatch, WinningTheLastMapOfAChainUnlocksTheNextModeOrEnemyKindOnce) {
  struct Case {
    const char* enemy;
    const char* mode;
    const char* key;
    const char* before;
    const char* after;
    const char* message;
  };
  // Each row is one step of the progression: find object opens the kill count, that opens the time
  // match, and that opens the waves. Winning the waves opens the next enemy kind instead of a
  // mode.
  const Case cases[] = {
      {"Zombies", "SpFind Object", "ZombiesUnlockedGameModes", "SpFind Object;", "SpFind Object;SpKill a number of zombies;",
       "Congratulations you have completed every map for find object mode and have unlocked the number survival mode!"},
      {"Humans", "SpKill a number of zombies", "HumansUnlockedGameModes", "", "SpTime;",
       "Congratulations you have completed every map for the number survival mode and have unlocked the time survival "
       "mode!"},
      {"Zombies", "SpTime", "ZombiesUnlockedGameModes", "SpFind Object;", "SpFind Object;SpWave;",
       "Congratulations you have completed every map for the time survival mode and have unlocked the wave survival "
       "mode!"},
      {"Zombies", "SpWave", "UnlockedEnemys", "Zombies;", "Zombies;Humans;",
       "Congratulations you have completed every map for every mode of the zombies enemy type!"},
      {"Humans", "SpWave", "UnlockedEnemys", "Zombies;Humans;", "Zombies;Humans;ImZombie;",
       "Congratulations you have completed every map for every mode of the zombie vs human enemy type!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enemy) + " " + c.mode);
    // A row without a starting list deletes the key, so the win has to begin the list itself.
    if (*c.before) m_PrefsHandler::SetString(c.key, c.before);
    else m_PrefsHandler::DeleteKey(c.key);
    // The second win finds the entry already in the list: the stored text must stay the same and
    // no message may show.
    for (int win = 0; win < 2; ++win) {
      Play(c.enemy, c.mode);
      Manager().EndGame(true);
      EXPECT_EQ(Stored(c.key), c.after) << "win " << win;
      EXPECT_EQ(Unlocked(), win == 0 ? c.message : "(none)") << "win " << win;
    }
  }
  EXPECT_EQ(Stored("ZombiesSpKill a number of zombiesUnlockedMaps"), ";SpEmpire;") << "a new mode opens its first map";
  EXPECT_EQ(Stored("HumansSpTimeUnlockedMaps"), ";SpEmpire;");
  EXPECT_TRUE(world.log().Contains("Enemy type: Zombies"));
  EXPECT_TRUE(world.log().Contains("Next mod: SpKill a number of zombies"));
  EXPECT_TRUE(world.log().Contains("String to set: SpFind Object;SpKill a number of zombies;"));

  // Nothing comes after the last mode of the last enemy kind, so there is no entry that could mark
  // the message as already shown, and it appears on both wins.
  for (int win = 0; win < 2; ++win) {
    Play("ImZombie", "SpWave");
    Manager().EndGame(true);
    EXPECT_EQ(Unlocked(), "Congratulations you have completed every map for every game mode!") << "every time";
  }
  // Still the list that the last row above left, so these two wins added nothing to it.
  EXPECT_EQ(Stored("UnlockedEnemys"), "Zombies;Humans;ImZombie;");
}

TEST_F(EndOfMatch, WinningAMapWithANextMapOpensItOnceAndKeepsTheEndScreenUp) {
  for (int win = 0; win < 2; ++win) {
    Play("Humans", "SpTime", "SpDocks");
    Manager().EndGame(true);
    // Twelve seconds go past the ten after which the last map of a chain returns to the menu, so a
    // timed return would show here.
    world.StepSeconds(12);
    EXPECT_EQ(world.scenes().activeScene().name(), "SpTestMap");
    EXPECT_TRUE(Manager().winScreen->activeSelf());
  }
  EXPECT_EQ(Stored("HumansSpTimeUnlockedMaps"), ";SpDocks;") << "a map won again is listed once";
  EXPECT_EQ(Stored("HumansUnlockedGameModes"), "") << "no mode is unlocked while the chain goes on";
}

TEST_F(EndOfMatch, TheEndScreensNextMapButtonPlaysTheMapAWinOpens) {
  Play("Humans", "SpTime", "SpDocks");
  Manager().EndGame(true);
  world.StepSeconds(5);
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("Continue Button"));
  world.StepFrames(2);
  EXPECT_EQ(world.scenes().activeScene().name(), "SpDocks");
}

TEST_F(EndOfMatch, AfterTheLastMapOfAChainTheCampaignMenuLoadsTenSecondsLater) {
  Play("Zombies", "SpFind Object");
  Manager().EndGame(true);
  // The two checks lie on either side of the ten seconds, at 9.5 and at 11.5.
  world.StepSeconds(9.5f);
  EXPECT_EQ(world.scenes().activeScene().name(), "SpTestMap");
  world.StepSeconds(2);
  EXPECT_EQ(world.scenes().activeScene().name(), "CampaignMenu");
}

TEST_F(EndOfMatch, TheBestTimeIsTheShortestMatchOfItsModeWonOrLost) {
  Play("Zombies", "SpKill a number of zombies");
  // Moves the wall clock on without stepping frames. The 91 seconds and the four between death and
  // end screen make 95, shown as 01:35.
  clockShift += 91;
  Lose();
  world.StepSeconds(4);
  EXPECT_EQ(StoredInt("SpKill a number of zombies best time"), 95);
  EXPECT_EQ(LineOf(Screen().bestTimeText), "Your best time: 01:35");

  Play("Zombies", "SpKill a number of zombies");
  clockShift += 120;
  Manager().EndGame(true);
  // This match took at least 120 seconds, which is longer than the stored 95, so the win leaves
  // the best time alone.
  EXPECT_EQ(StoredInt("SpKill a number of zombies best time"), 95);
  EXPECT_EQ(LineOf(Screen().bestTimeText), "Your best time: 01:35");

  Play("Zombies", "SpWave");
  Manager().EndGame(true);
  // The match ends as soon as it has loaded, so 0 is stored; the end screen hides the line for
  // such a time.
  EXPECT_EQ(StoredInt("SpWave best time"), 0);
  EXPECT_EQ(LineOf(Screen().bestTimeText), "(hidden)") << "no time to show";

  Play("Zombies", "SpTime");
  clockShift += 30;
  Lose();
  world.StepSeconds(4.1f);
  // A time match stores no best time at all: the key is missing, which StoredInt gives as -1.
  EXPECT_EQ(StoredInt("SpTime best time"), -1);
  EXPECT_EQ(LineOf(Screen().bestTimeText), "(hidden)");
}

TEST_F(EndOfMatch, ALossShowsTheEndScreenAndTheOverviewCameraAndTheAccountCountsTheMatchOnce) {
  Play("Zombies", "SpKill a number of zombies");
  // Twelve created and three alive make nine kills, the number expected on the end screen and in
  // the account.
  Spawner().aiSpawned = 12;
  for (int i = 0; i < 3; ++i) Spawner().aiAlive.emplace_back(&world.CreateObject("Enemy"));
  // A copy, so it keeps the old numbers while the account changes.
  Account before = *account->MyAccount;
  Lose();
  EXPECT_TRUE(Manager().gameOver);
  EXPECT_FALSE(Manager().wonGame);
  // Right after the death neither the end screen nor the overview camera is on; both are expected
  // after the four-second wait.
  EXPECT_FALSE(Manager().winScreen->activeSelf());
  EXPECT_FALSE(Manager().roomCam->enabled());
  world.StepSeconds(4.1f);
  EXPECT_TRUE(Manager().roomCam->enabled()) << "the overview camera comes on four seconds after a loss";
  EXPECT_TRUE(Manager().winScreen->activeSelf());
  EXPECT_FALSE(Screen().winIon->activeSelf());
  EXPECT_TRUE(Screen().looseIcon->activeSelf());
  EXPECT_EQ(LineOf(Screen().killsText), "Kills: 9");
  EXPECT_FALSE(Spawner().enabled());

  Manager().EndGame(true);  // a win after the loss changes nothing
  world.StepFrames(2);
  const Account& after = *account->MyAccount;
  EXPECT_FALSE(Manager().wonGame);
  // The match has been ended twice by now, by the loss and by the call above, yet every counter
  // moves as for one lost match.
  EXPECT_EQ(after.spLose(), before.spLose() + 1);
  EXPECT_EQ(after.spWin(), before.spWin());
  EXPECT_EQ(after.zombieKills(), before.zombieKills() + 9);
  EXPECT_EQ(after.gamesPlayed(), before.gamesPlayed() + 1);
  EXPECT_EQ(after.deaths(), before.deaths() + 1);
  EXPECT_EQ(after.gamesWon(), before.gamesWon());
}

TEST_F(EndOfMatch, AWinTakesThePlayerAndTheEnemiesAwayAndCountsAWin) {
  Play("Zombies", "SpKill a number of zombies");
  // This reference turns false once the object is destroyed, which is how the check below sees
  // that the win removed the enemy.
  platform::Ref<platform::GameObject> enemy = &world.CreateObject("Enemy");
  Spawner().aiSpawned = 5;
  Spawner().aiAlive.push_back(enemy);
  Account before = *account->MyAccount;
  Manager().EndGame(true);
  world.StepFrames(1);
  EXPECT_FALSE(world.FindWithTag("Player"));
  EXPECT_FALSE(enemy);
  EXPECT_TRUE(Screen().winIon->activeSelf());
  EXPECT_FALSE(Screen().looseIcon->activeSelf());
  // Five created and one still alive at the win make four kills; the enemy that the win takes away
  // does not count as killed.
  EXPECT_EQ(LineOf(Screen().killsText), "Kills: 4");
  const Account& after = *account->MyAccount;
  EXPECT_EQ(after.spWin(), before.spWin() + 1);
  EXPECT_EQ(after.gamesWon(), before.gamesWon() + 1);
  EXPECT_EQ(after.gamesPlayed(), before.gamesPlayed() + 1);
  EXPECT_EQ(after.deaths(), before.deaths());
  EXPECT_EQ(after.zombieKills(), before.zombieKills() + 4);
}

TEST_F(EndOfMatch, AWonMissionIsCompletedAndOpensTheNextWithoutCustomUnlocks) {
  MissionHandler::m_curMissionID = std::string("A");
  MissionHandler::m_nextMissionID = std::string("B");
  m_PrefsHandler::SetString("ZombiesUnlockedGameModes", "SpFind Object;");
  Play("Zombies", "SpFind Object");
  EXPECT_EQ(Manager().nextMap, "B") << "a mission's next map is the next mission";
  Manager().EndGame(true);
  // State 2 marks a completed mission and 0 one that is open to play.
  EXPECT_EQ(StoredInt("MissionAState"), 2);
  EXPECT_EQ(StoredInt("MissionBState"), 0);
  // Outside a mission the same win would add the kill count mode to this list, as the first row of
  // the unlock test shows.
  EXPECT_EQ(Stored("ZombiesUnlockedGameModes"), "SpFind Object;");
  EXPECT_EQ(Unlocked(), "(none)");
  // Past the ten seconds after which a custom chain returns to the menu; a mission must still be
  // on its map.
  world.StepSeconds(12);
  EXPECT_EQ(world.scenes().activeScene().name(), "SpTestMap") << "the end screen waits for a button";
}

TEST_F(EndOfMatch, TheLastMissionEndsTheCampaignWithOnlyTheContinueButton) {
  MissionHandler::m_curMissionID = std::string("D");
  MissionHandler::m_nextMissionID = std::string();
  Play("Humans", "SpWave");
  // Cleared after the load, because starting a mission sets the next map from the next mission.
  Manager().nextMap.clear();
  Manager().EndGame(true);
  EXPECT_EQ(Unlocked(), "Congratulations you have completed the campagin!");
  EXPECT_EQ(Manager().buttonContinue->GetComponentInChildren<platform::ui::Text>()->text, "Continue");
  EXPECT_FALSE(Manager().buttonExit->activeSelf());
  EXPECT_FALSE(Manager().buttonRestart->activeSelf());
  EXPECT_TRUE(Manager().buttonContinue->activeSelf());
  EXPECT_EQ(StoredInt("MissionDState"), 2);
  // Outside a campaign, winning the waves against Humans adds ImZombie to this list.
  EXPECT_EQ(Stored("UnlockedEnemys"), "") << "no enemy kind is unlocked by the campaign";
}

}  // namespace
}  // namespace game::testing
