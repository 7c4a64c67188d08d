// The four offline modes on the offline test map: enemies from the resource folders, the match clock on the
// wall clock, each mode's goal line and its win, and the waves with their countdown and announcement.

#include <cmath>
#include <set>

#include "match/RoomMultiplayerMenu.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

using platform::vec3;
using Options = std::map<std::string, std::string>;

// Fixture for the offline modes: it loads the test map and gives the tests short ways to read the
// texts, kill enemies and find out where one stands.
class OfflineModes : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    LoadMap();
    Health().hp = 1000000;  // the enemies must not end these matches
  }
  std::string Clock() { return Manager().timeText->text; }
  static std::string Line(const platform::Ref<platform::ui::Text>& text) {
    // The hierarchy is asked, not just the object itself, so a text under a hidden panel also
    // reads as "(hidden)".
    return text->gameObject().activeInHierarchy() ? text->text : "(hidden)";
  }
  static std::string FirstChildLine(const platform::Ref<platform::GameObject>& panel) {
    return panel->transform().GetChild(0).gameObject().GetComponent<platform::ui::Text>()->text;
  }
  // Kills one enemy that has been placed in the map.
  void KillOne() {
    // aiAlive also holds enemies that are created but not yet placed; those are inactive and are
    // passed over. A test must step long enough for one to be placed before it calls this.
    for (auto& e : Spawner().aiAlive)
      if (e && e->activeInHierarchy()) {
        e->GetComponent<AI>()->ApplyDamage(100000);
        world.StepFrames(1);
        // Returning at once ends the loop over aiAlive, which the frame just stepped may have
        // changed.
        return;
      }
    ADD_FAILURE() << "no enemy placed to kill";
  }
  bool Won() { return Manager().gameOver && Manager().wonGame; }
  std::set<std::string> SpawnPointNames() { return {"Spawn North West", "Spawn North", "Spawn North East", "Spawn East"}; }
  // Names the spawn point within 0.2 units of the enemy. This works only near the moment of
  // placing, since an enemy that walks off soon matches no point and gives "(none)".
  std::string PointUnder(const platform::GameObject& enemy) {
    for (auto* root : world.RootObjects())
      if (root->name() == "Spawn Points")
        for (int i = 0; i < root->transform().childCount(); ++i) {
          auto& point = root->transform().GetChild(i);
          if (platform::math::Distance(point.position(), enemy.transform().position()) < 0.2f) return point.gameObject().name();
        }
    return "(none)";
  }
};

TEST_F(OfflineModes, SurvivalTimeCountsDownStandsStillInAPauseAndIsWonAtZero) {
  settings->gameMode = "SpTime";
  settings->maxAi = 2;
  Spawner().SetGameMode("SpTime", {{"MaxAi", "2"}, {"EnemyType", "Zombies"}, {"Match time", "120"}});
  EXPECT_EQ(FirstChildLine(Spawner().timeModeUI), "Try to survive 2 minutes");
  EXPECT_TRUE(Spawner().timeModeUI->activeSelf());
  world.StepFrames(1);
  EXPECT_EQ(Clock(), "02:00");
  world.StepSeconds(30);
  EXPECT_EQ(Clock(), "01:30");

  // With the time scale at 0 the frames go on but the match clock must not: 600 frames of a
  // sixtieth are ten seconds, and the text stays at 01:30.
  world.time().SetTimeScale(0);
  world.StepFrames(600);  // ten seconds of the wall clock
  EXPECT_EQ(Clock(), "01:30");
  world.time().SetTimeScale(1);
  world.StepSeconds(1.1f);
  EXPECT_EQ(Clock(), "01:29");

  // About 30 + 1.1 + 88 = 119.1 of the 120 seconds are now played, so 00:01 is showing and the
  // match is still open. The next second passes the end.
  world.StepSeconds(88);
  EXPECT_FALSE(Won());
  EXPECT_EQ(Clock(), "00:01");
  world.StepSeconds(1);
  EXPECT_EQ(Clock(), "00:00");
  EXPECT_TRUE(Won());
  EXPECT_FALSE(Spawner().enabled()) << "the end of the match stops the spawner";
}

TEST_F(OfflineModes, AKillCountMatchShowsWhatIsLeftAndIsWonWhenEnoughHaveDied) {
  settings->maxAi = 4;
  Spawner().SetGameMode("SpKill a number of zombies", {{"MaxAi", "4"}, {"EnemyType", "Zombies"}, {"AiToKill", "10"}});
  EXPECT_EQ(Spawner().aiToKill, 10);
  EXPECT_EQ(Line(Spawner().killsToFinishText), "Kill 10 AI to finish this mission!");
  std::vector<std::string> lines;
  for (int frame = 0; frame < 5; ++frame) {
    world.StepFrames(1);
    lines.push_back(Spawner().killsToFinishText->text);
  }
  // While the map fills, the text counts the goal plus the places still empty: with four places
  // and one enemy in the first frame that is 10 + 4 - 1 = 13. It falls to 10 as the places fill
  // and then stays.
  EXPECT_EQ(lines, (std::vector<std::string>{"Kill 13 to finish this mission", "Kill 12 to finish this mission",
                                             "Kill 11 to finish this mission", "Kill 10 to finish this mission",
                                             "Kill 10 to finish this mission"}));
  world.StepSeconds(1.5f);  // the enemies are placed
  KillOne();
  world.StepFrames(1);
  EXPECT_EQ(Spawner().killsToFinishText->text, "Kill 9 to finish this mission");
  // This line counts the dead, 1 of 10, while the one above counts down what is left, 9.
  EXPECT_EQ(FirstChildLine(Spawner().killNumberOfAiUI), "Ai remaining: 1/10");
  EXPECT_EQ(Line(Spawner().killsText), "Kills: 1");

  // The first kill was made above, so the loop starts at 2. Won is checked before each kill, which
  // shows that nine deaths are not yet enough; the wait gives the spawner time to place an enemy.
  for (int kill = 2; kill <= 10; ++kill) {
    SCOPED_TRACE(kill);
    EXPECT_FALSE(Won());
    world.StepSeconds(1.5f);
    KillOne();
  }
  world.StepFrames(1);
  EXPECT_TRUE(Won());
  // Enemies created less those still alive gives the number that died.
  EXPECT_EQ(Spawner().aiSpawned - static_cast<int>(Spawner().aiAlive.size()), 10);
}

// The two later calls pass the same options and differ only in the mission id: without one
// AiToKill decides (10), with one maxKills does (25).
TEST_F(OfflineModes, TheKillGoalOfACampaignMissionIsItsOwn) {
  settings->maxKills = 25;
  Spawner().SetGameMode("SpKill a number of zombies", {{"MaxAi", "4"}, {"EnemyType", "Zombies"}, {"AiToKill", "10"}});
  EXPECT_EQ(Spawner().aiToKill, 10) << "a custom match keeps its chosen goal";
  MissionHandler::m_curMissionID = std::string("3");
  Spawner().SetGameMode("SpKill a number of zombies", {{"MaxAi", "4"}, {"EnemyType", "Zombies"}, {"AiToKill", "10"}});
  EXPECT_EQ(Spawner().aiToKill, 25);
}

TEST_F(OfflineModes, EnemiesComeFromTheChosenFoldersAndWaitOffTheMapBeforeTheyArePlacedAtASpawnPoint) {
  // The folders, not the EnemyType option, decide which enemies appear: the option says Zombies,
  // yet a Rifleman is expected among the kinds below.
  settings->aiFolders = "Zombies,Humans";
  settings->maxAi = 3;
  Spawner().SetGameMode("SpFind Object", {{"MaxAi", "3"}, {"EnemyType", "Zombies"}});
  // A find match is won when the found count reaches this number, so a goal of 3 with nothing
  // found keeps it open while the enemies are tested.
  Manager().numberOfCollectibleObjectsToSpawn = 3;
  world.StepFrames(1);
  ASSERT_EQ(Spawner().aiAlive.size(), 1u);
  auto first = Spawner().aiAlive.front();
  EXPECT_FALSE(first->activeSelf());
  // A new enemy waits inactive far below the map; about a second later it is active and stands at
  // one of the points.
  EXPECT_EQ(first->transform().position(), vec3(0, -1000, 0));
  world.StepSeconds(1.1f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(SpawnPointNames().count(PointUnder(*first)));

  std::set<std::string> kinds;
  // Each round kills one enemy and so makes room for another. Twelve rounds give the three kinds
  // time to turn up, and the limit of three alive is checked each time.
  for (int round = 0; round < 12; ++round) {
    world.StepSeconds(1.2f);
    EXPECT_LE(Spawner().aiAlive.size(), 3u);
    for (auto& e : Spawner().aiAlive) kinds.insert(e->name());
    KillOne();
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"Walker", "Runner", "Rifleman"}));
  EXPECT_EQ(Spawner().kills, 12);
}

TEST_F(OfflineModes, AFindObjectMatchClockCountsUpAndWrapsAfterAnHourAndIsWonWhenEverythingIsFound) {
  settings->maxAi = 0;
  Spawner().SetGameMode("SpFind Object", {{"MaxAi", "0"}, {"EnemyType", "Zombies"}});
  Manager().numberOfCollectibleObjectsToSpawn = 2;
  world.StepFrames(1);
  EXPECT_EQ(Clock(), "00:00");
  world.StepSeconds(61);
  EXPECT_EQ(Clock(), "01:01");
  // 61 seconds have been played, so this shift brings the total to 3600. The clock shows minutes
  // and seconds without hours, and a full hour reads 00:00 again.
  clockShift = 3600 - 61;
  world.StepFrames(1);
  EXPECT_EQ(Clock(), "00:00");
  EXPECT_TRUE(Spawner().aiAlive.empty()) << "no enemies in a match of 0";

  // The found count is set by hand in place of picking objects up: 1 of 2 leaves the match open, 2
  // of 2 wins it.
  Manager().collectibleObjectSspnawed = 1;
  world.StepFrames(1);
  EXPECT_FALSE(Won());
  Manager().collectibleObjectSspnawed = 2;
  world.StepFrames(1);
  EXPECT_TRUE(Won());
}

// A half goes to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4. The
// 2.6 shows that other fractions go to the nearest second.
TEST_F(OfflineModes, TheClockRoundsTheWallClockToWholeSecondsHalvesToTheEvenOne) {
  settings->maxAi = 0;
  Spawner().SetGameMode("SpFind Object", {{"MaxAi", "0"}, {"EnemyType", "Zombies"}});
  Manager().numberOfCollectibleObjectsToSpawn = 1;
  double origin = world.time().realtimeSinceStartup() + clockShift;  // the match began on a whole second
  // Takes the fraction off, so 12.4 becomes 12.
  origin -= origin - std::floor(origin);
  // The wall clock of the next frame set to `seconds` past the start; a hair more survives the clock's
  // nanoseconds, and nothing near enough to change the rounding.
  auto frameAt = [&](double seconds) {
    // The next frame adds a sixtieth of a second by itself, so that is taken off in advance. With
    // origin 12, seconds 1.5 and the next frame due at 12.1, the shift is 1.4 and the clock reads
    // 13.5.
    clockShift = origin + seconds + 5e-10 - (world.time().realtimeSinceStartup() + 1.0 / 60.0);
    world.StepFrames(1);
    return Clock();
  };
  EXPECT_EQ(frameAt(0.5), "00:00");
  EXPECT_EQ(frameAt(1.5), "00:02");
  EXPECT_EQ(frameAt(2.5), "00:02");
  EXPECT_EQ(frameAt(2.6), "00:03");
  EXPECT_EQ(frameAt(3.5), "00:04");
}

// Adds what the wave tests share: starting a wave match, stepping through a countdown and clearing
// a wave. The wave being fought is at the front of zombieWaves.
class OfflineWaves : public OfflineModes {
 protected:
  void Start(const char* enemies, int maxAi) {
    settings->maxAi = maxAi;
    Spawner().SetGameMode("SpWave", {{"MaxAi", std::to_string(maxAi)}, {"EnemyType", enemies}});
  }
  platform::AudioSource& Music() { return *RoomMultiplayerMenu::instance->GetComponent<platform::AudioSource>(); }
  // Steps through the countdown to the announcement second; the countdown's texts on the way.
  std::vector<std::string> CountDown() {
    std::vector<std::string> seen;
    // 700 frames are a little over eleven and a half seconds, enough for the ten of the countdown;
    // the limit also ends the loop if the text never hides.
    for (int frame = 0; frame < 700 && Spawner().timeBetweenWavesCountdownText->gameObject().activeSelf(); ++frame) {
      const std::string& line = Spawner().timeBetweenWavesCountdownText->text;
      // A text stands for many frames, so it is noted only when it differs from the last one.
      if (seen.empty() || seen.back() != line) seen.push_back(line);
      world.StepFrames(1);
    }
    return seen;
  }
  void ClearWave() {
    // The size is checked first because front() needs a list that is not empty. A wave is over
    // when nothing is left to spawn and nobody is alive; either alone is not enough, as enemies
    // come one per frame.
    while (Spawner().zombieWaves.size() && (Spawner().zombieWaves.front().numberToSpawn > 0 || !Spawner().aiAlive.empty())) {
      world.StepFrames(1);
      for (auto& e : Spawner().aiAlive)
        if (e) e->GetComponent<AI>()->ApplyDamage(100000);
    }
    // Two more frames let the spawner act on the cleared wave before the test looks at the result.
    world.StepFrames(2);
  }
};

TEST_F(OfflineWaves, EachWaveCountsDownIsAnnouncedOnceSpawnsOneEnemyPerFrameAndTheLastClearedWins) {
  Start("Zombies", 4);
  EXPECT_EQ(Line(Spawner().currentWaveText), "Wave#: 1/3");
  EXPECT_EQ(Line(Spawner().aiRemainingText), "Ai remaining: 3");
  world.StepFrames(1);
  std::vector<std::string> expected;
  for (int s = 10; s >= 1; --s) expected.push_back("The next wave begins in " + std::to_string(s) + " seconds.");
  EXPECT_EQ(CountDown(), expected);

  EXPECT_EQ(Line(Spawner().waveMessagePopupText), "Here they come!");
  EXPECT_EQ(TimesPlayed("WaveStart"), 1);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().clip->name(), "WaveMusic1");
  std::vector<int> created;
  // The number is noted before each step, so the first entry shows that one enemy was already
  // created when the countdown ended. The fourth stays at 3, the size of the wave.
  for (int frame = 0; frame < 4; ++frame) {
    created.push_back(Spawner().aiSpawned);
    world.StepFrames(1);
  }
  EXPECT_EQ(created, (std::vector<int>{1, 2, 3, 3})) << "one per frame";
  std::set<std::string> points;
  for (auto& e : Spawner().aiAlive) points.insert(PointUnder(*e));
  EXPECT_EQ(points.size(), 3u) << "no point twice";
  world.StepSeconds(1);
  EXPECT_EQ(TimesPlayed("WaveStart"), 1) << "once per announcement";
  EXPECT_EQ(TimesPlayed("WaveMusic1"), 1) << "the music is not restarted";
  world.StepSeconds(1.5f);
  EXPECT_EQ(Line(Spawner().waveMessagePopupText), "(hidden)");

  ClearWave();
  EXPECT_EQ(TimesPlayed("WaveStart"), 2) << "a cleared zombie wave sounds the horn";
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_EQ(Spawner().currentWave, 2);
  EXPECT_EQ(Line(Spawner().timeBetweenWavesCountdownText), "The next wave begins in 10 seconds.");
  CountDown();
  EXPECT_EQ(Line(Spawner().currentWaveText), "Wave#: 2/3");

  // Five enemies and four points: at most four alive, every point once (where each appears: a runner is
  // off its point within frames), then the points come back.
  points.clear();
  // Remembers the enemies already seen, so that each one's point is looked up only in the frame
  // where it first shows.
  std::set<const platform::GameObject*> appeared;
  for (int frame = 0; frame < 6; ++frame) {
    world.StepFrames(1);
    for (auto& e : Spawner().aiAlive)
      if (e && appeared.insert(e.get()).second) points.insert(PointUnder(*e));
  }
  EXPECT_EQ(Spawner().aiAlive.size(), 4u);
  EXPECT_EQ(points, SpawnPointNames());
  // The text counts the whole wave, 5, including the enemy that has to wait because four are
  // alive.
  EXPECT_EQ(Line(Spawner().aiRemainingText), "Ai remaining: 5");
  ClearWave();
  CountDown();
  EXPECT_FALSE(Won());
  ClearWave();
  EXPECT_TRUE(Won());
}

TEST_F(OfflineWaves, HumansAndTheZombiePlayerFightTheHumanWaves) {
  for (const char* kind : {"Humans", "ImZombie"}) {
    SCOPED_TRACE(kind);
    // The second pass runs on the same spawner, so the wave number is put back to 1 before the
    // match starts.
    Spawner().currentWave = 1;
    Start(kind, 4);
    EXPECT_EQ(Line(Spawner().currentWaveText), "Wave#: 1/2");
    EXPECT_EQ(Line(Spawner().aiRemainingText), "Ai remaining: 2");
  }
}

TEST_F(OfflineWaves, ARestartedMatchResumesAtItsWave) {
  // Two copies of the last wave make five of the three. Resuming at wave 3 drops the first two, so
  // the original third wave is then at the front.
  for (int extra = 0; extra < 2; ++extra) Spawner().zombieWaves.push_back(Spawner().zombieWaves.back());
  settings->isRoomRestarting = true;
  settings->lastSpMatchDetail["CurrentWave"] = "3";
  Start("Zombies", 4);
  EXPECT_EQ(Line(Spawner().currentWaveText), "Wave#: 3/5");
  EXPECT_EQ(Spawner().zombieWaves.front().msg, "The last of them!");
  // The restart flag and the saved details are used up by the start, so they do not carry over
  // into a later match.
  EXPECT_FALSE(settings->isRoomRestarting);
  EXPECT_TRUE(settings->lastSpMatchDetail.empty());
  world.StepFrames(1);
  EXPECT_EQ(Line(Spawner().timeBetweenWavesCountdownText), "The next wave begins in 10 seconds.");
}

TEST(AiSpawnerRealtimeWait, WaitsWholeSecondsOfRealTimeWhateverTheTimeScale) {
  platform::TestWorld world;
  world.MakeCurrent();
  auto& host = world.CreateObject("Host").AddComponent<AiSpawner>();
  world.time().SetTimeScale(0);
  // 2.0 waits two seconds, while 2.5 is rounded up to three.
  for (float seconds : {2.0f, 2.5f}) {
    SCOPED_TRACE(seconds);
    double calledAt = -1;
    double started = world.time().realtimeSinceStartup();
    host.StartRoutine(AiSpawner::WaitForSecondsRealtime(seconds, [&] { calledAt = world.time().realtimeSinceStartup(); }));
    // 300 frames are five seconds, longer than the longest wait. If the callback never ran,
    // calledAt would still be -1 and the check would fail.
    world.StepFrames(300);
    // The wait can end only on a frame, so one and a half frames of difference are allowed.
    EXPECT_NEAR(calledAt - started, std::ceil(seconds), 1.5 / 60);
  }
}

}  // namespace
}  // namespace game::testing
