// The offline match manager as a player meets it: the money line and its gains, the mode handed to the
// spawner at the start, the collectibles of a find-object match and the restart of a match.

#include <set>

#include "platform/scene.h"
#include "platform/ui/selectable.h"
#include "singleplayer/Save.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

using platform::vec3;

// Unlike the other offline fixtures, this one does not load the map in SetUp, because the settings
// must be written before the match that reads them is loaded.
class OfflineMatch : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    AddPopups();
    settings->maxAi = 0;  // no enemies to end these matches
  }
  // Reports the text only while its object is on, so an old gain left in a hidden line is not
  // mistaken for a shown one.
  std::string Gain() {
    auto& line = *Manager().expForKillText;
    return line.gameObject().activeSelf() ? line.text : "(none)";
  }
  std::string Money() { return Manager().upgradePointsText->text; }
};

TEST_F(OfflineMatch, TheMoneyLineShowsEveryChangeAndGainsForTwoRealSecondsWithAHeadshotMarkedOnce) {
  LoadMap();
  EXPECT_EQ(Money(), "$ 2500");
  EXPECT_EQ(Gain(), "(none)");

  world.time().SetTimeScale(0);  // gains show for real seconds even in a pause
  // The call takes the new total, not the gain; the line shows the difference, 2600 - 2500 = 100.
  Manager().upgradePoints(2600);
  EXPECT_EQ(Money(), "$ 2600");
  EXPECT_EQ(Gain(), "+$100");
  // At 60 frames a second, 110 frames are about 1.8 seconds and the 20 after them bring it to
  // about 2.2, one check on each side of the two-second limit.
  world.StepFrames(110);
  EXPECT_EQ(Gain(), "+$100");
  world.StepFrames(20);
  EXPECT_EQ(Gain(), "(none)");
  world.time().SetTimeScale(1);

  // The flag applies to the next gain only, which clears it: 2730 - 2600 shows as 130 with the
  // mark, and the following 100 without.
  Manager().headshot = true;
  Manager().upgradePoints(2730);
  EXPECT_EQ(Gain(), "+$130<color=red> HEADSHOT !!!</color>");
  EXPECT_FALSE(Manager().headshot);
  Manager().upgradePoints(2830);
  EXPECT_EQ(Gain(), "+$100") << "the next gain is plain";
  // Lets the last gain run out first, so the empty line below can only mean that spending added
  // nothing.
  world.StepSeconds(2.5f);

  Manager().upgradePoints(2330);
  EXPECT_EQ(Money(), "$ 2330");
  EXPECT_EQ(Gain(), "(none)") << "spending shows no gain";
}

TEST_F(OfflineMatch, AResumeRecordGivesTheMatchItsMoneyAndTheTimeAlreadyPlayed) {
  settings->gameMode = "SpFind Object";
  settings->objectsToFind = 3;
  // The first load has no record and gives the ordinary starting values to compare with.
  LoadMatch();
  EXPECT_EQ(Money(), "$ 2500");
  EXPECT_EQ(Manager().timeText->text, "00:00");

  auto& record = world.CreateObject("Resume");
  // The record has to survive the scene load below, since the new match reads it while starting.
  world.DontDestroyOnLoad(record);
  // Kept off while its fields are filled, so that the component wakes with them already set.
  record.SetActive(false);
  auto& save = record.AddComponent<Save>();
  save.upgradePoints = 900;
  // Seconds already played: 60 shows as 01:00.
  save.spanTime = 60;
  save.enemyType = "Zombies";
  record.SetActive(true);
  LoadMatch();
  EXPECT_EQ(Money(), "$ 900");
  EXPECT_EQ(Manager().timeText->text, "01:00");
}

TEST_F(OfflineMatch, TheChosenModeAndItsLimitReachTheSpawnerWhenTheMapStarts) {
  // All three limits are set for every case, with different numbers, so a mode that picked up
  // another mode's limit would show.
  settings->objectsToFind = 3;
  settings->zombiesToKill = 7;
  settings->MatchTime = 2;
  // For a mode with configured false, the spawner must stay uninitialised and the state entry is
  // not looked at.
  struct Case {
    const char* mode;
    bool configured;
    AiSpawnerStates state;
  };
  const Case cases[] = {{"SpFind Object", true, AiSpawnerStates::SpFindObject},
                        {"SpKill a number of zombies", true, AiSpawnerStates::SpKillANumberOfZombies},
                        {"SpTime", true, AiSpawnerStates::SpTime},
                        {"SpWave", true, AiSpawnerStates::SpWave},
                        {"DM", false, AiSpawnerStates::SpFindObject}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    settings->gameMode = c.mode;
    // Each case loads the map afresh, after the mode is set, because the spawner is given its mode
    // during the load.
    LoadMatch();
    EXPECT_EQ(Spawner().initalized, c.configured);
    if (!c.configured) continue;
    EXPECT_EQ(Spawner().state(), c.state);
    if (c.state == AiSpawnerStates::SpTime) {
      // The setting is in minutes and the spawner counts seconds: 2 * 60 = 120.
      EXPECT_EQ(Spawner().matchTimeInSeconds, 120);
    }
    if (c.state == AiSpawnerStates::SpKillANumberOfZombies) {
      EXPECT_EQ(Spawner().aiToKill, 7);
    }
  }

  settings->gameMode = "SpFind Object";
  LoadMatch();
  EXPECT_EQ(Manager().numberOfCollectibleObjectsToSpawn, 3);
  EXPECT_TRUE(Spawner().findObjectModeUI->activeSelf());
  // The text sits on the second child of the mode's panel and is compared letter for letter,
  // spelling included.
  EXPECT_EQ(Spawner().findObjectModeUI->transform().GetChild(1).gameObject().GetComponent<platform::ui::Text>()->text,
            "Find 3 Objects Hidded In Map To Complete Mission.");
  EXPECT_EQ(Spawner().objectsRemainingText->text, "Object#: 0/3");
}

TEST_F(OfflineMatch, AFindObjectMatchHidesOneObjectAtATimeNeverTwiceRunningAtOnePlaceUntilAllAreFound) {
  settings->gameMode = "SpFind Object";
  settings->objectsToFind = 3;
  LoadMatch("SpEmpire");
  std::vector<vec3> places;
  for (int found = 0; found < 3; ++found) {
    SCOPED_TRACE(found);
    ASSERT_TRUE(StepUntil([&] { return !Manager().activeCollectibleObjects.empty(); }, 0.5f));
    ASSERT_EQ(Manager().activeCollectibleObjects.size(), 1u);
    platform::GameObject& thing = *Manager().activeCollectibleObjects.front();
    vec3 at = thing.transform().position();
    // Only the place just before is compared, so an object may come back to an earlier one.
    if (!places.empty()) {
      EXPECT_NE(at, places.back()) << "the next object hides somewhere else";
    }
    places.push_back(at);
    // Four units south of the object, facing it. The player is placed before aiming because the
    // aim is worked out from the camera's position.
    PlaceAt({at.x, 0.1f, at.z - 4});
    AimAt(at);
    world.input().Tap("E");
    world.StepFrames(1);
    EXPECT_EQ(Manager().collectibleObjectSspnawed, found + 1);
    // The counter is refreshed a frame after the pick-up. It is not checked for the last object,
    // since that one ends the match.
    if (found < 2) {
      world.StepFrames(1);
      EXPECT_EQ(Spawner().objectsRemainingText->text, "Object#: " + std::to_string(found + 1) + "/3");
      // At most one rather than exactly one, because the next object may not have been hidden yet.
      EXPECT_LE(Manager().activeCollectibleObjects.size(), 1u);
    }
  }
  world.StepFrames(1);
  EXPECT_TRUE(Manager().gameOver);
  EXPECT_TRUE(Manager().wonGame);
}

TEST_F(OfflineMatch, ARestartReloadsTheMapAtTheSameWaveAndCountsAGame) {
  settings->gameMode = "SpWave";
  LoadMatch();
  Spawner().currentWave = 3;
  int played = account->MyAccount->gamesPlayedsP();
  // Stopped time stands in for the end screen, so the check for a scale of 1 shows that the click
  // sets it running again.
  world.time().SetTimeScale(0);
  // The end screen's button, whose click reloads the scene that holds it.
  Manager().buttonRestart->GetComponent<platform::ui::Button>()->onClick.Invoke();
  // Counted during the click itself, before a frame has run. The reload is only looked at after
  // the two frames below.
  EXPECT_EQ(account->MyAccount->gamesPlayedsP(), played + 1);
  EXPECT_EQ(world.time().timeScale(), 1);
  world.StepFrames(2);
  EXPECT_EQ(Spawner().currentWave, 3) << "the reloaded map resumes at its wave";
  EXPECT_EQ(Spawner().currentWaveText->text, "Wave#: 3/3");
  // The settings outlive the reload, so the flag has to be cleared once the restart is done.
  EXPECT_FALSE(settings->isRoomRestarting);
}

}  // namespace
}  // namespace game::testing
