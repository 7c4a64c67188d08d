// Survival on the online map, as its players see it: a player who joins during the first wave's countdown
// plays on and counts the players already alive, and after a lost round the room starts again with no
// verdict left on screen.

#include <gtest/gtest.h>

#include "hud/IngameInterface.h"
#include "match/online_match.h"
#include "net/MultiplayerWaveManager.h"
#include "net/PlayerNetworkController.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/ui/graphic.h"

namespace game::testing {
namespace {

class SurvivalRounds : public OnlineMatch {
 protected:
  static IngameInterface& Hud(platform::TestWorld& w) { return *Local(w, IngameInterface::instance); }
  // A missing object counts as not shown, and so does one that is itself active under a hidden
  // parent.
  static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeInHierarchy(); }
  // Whether w shows a verdict of the match.
  static bool ShowsVerdict(platform::TestWorld& w) {
    // Any one sign is enough. WinText counts only while it is visible and has words in it, so an
    // empty label on screen is no verdict.
    IngameInterface& hud = Hud(w);
    return Shown(hud.LoseMatch) || Shown(hud.WinMatch) || hud.curScreen == 4 ||
           (hud.WinText && Shown(platform::Ref<platform::GameObject>(&hud.WinText->gameObject())) && !hud.WinText->text.empty());
  }
  static std::string SurvivorsLine(platform::TestWorld& w) {
    auto& text = Local(w, MultiplayerWaveManager::instance)->survivorsAliveText;
    // Without a text object the line is empty, which fails the comparison in a test instead of
    // crashing it.
    return text ? text->text : "";
  }
  // Detail for failure messages: the flags print as 0 or 1, and the text prints even while hidden,
  // unlike in ShowsVerdict.
  static std::string Verdict(platform::TestWorld& w) {
    IngameInterface& hud = Hud(w);
    return "screen " + std::to_string(hud.curScreen) + ", lose " + std::to_string(Shown(hud.LoseMatch)) + ", win " +
           std::to_string(Shown(hud.WinMatch)) + ", text \"" + (hud.WinText ? hud.WinText->text : "") + "\"";
  }
};

TEST_F(SurvivalRounds, AJoinerDuringTheFirstCountdownPlaysOn) {
  auto& alice = Play("alice", 1, "Survival");
  StepSeconds(2);
  auto& bob = Enter("bob", "Survival");
  Step(30);
  EXPECT_TRUE(Press(bob, "Join Red"));
  // Looks every second instead of once at the end, so a failure tells when the verdict came.
  for (int second = 0; second < 12; ++second) {
    StepSeconds(1);
    for (auto* w : {&alice, &bob}) EXPECT_FALSE(ShowsVerdict(*w)) << Verdict(*w) << " after " << second << " s";
  }
}

TEST_F(SurvivalRounds, AJoinerDuringTheFirstCountdownCountsThePlayersAlreadyAliveAndFallsWithoutEndingTheirMatch) {
  auto& alice = Play("alice", 1, "Survival");
  auto& carol = Play("carol", 1, "Survival");
  StepSeconds(1);
  auto& bob = Enter("bob", "Survival");
  Step(30);
  auto& countdown = Local(bob, MultiplayerWaveManager::instance)->timeBetweenWavesCountdownText;
  // The rest is only meaningful before the first wave, so a countdown that has already gone stops
  // the test.
  ASSERT_TRUE(countdown && countdown->gameObject().activeInHierarchy()) << "the first wave has begun";
  // Bob has not joined a team yet: his own screen must count Alice and Carol but not himself.
  for (auto* w : {&alice, &carol, &bob}) EXPECT_EQ(SurvivorsLine(*w), "Survivors alive: 2");
  EXPECT_TRUE(Press(bob, "Join Red"));
  Step(30);
  for (auto* w : {&alice, &carol, &bob}) EXPECT_EQ(SurvivorsLine(*w), "Survivors alive: 3");

  // Bob falls while the others fight on: his game counts them still and no verdict comes.
  bob.MakeCurrent();
  // Ended by hand on Bob's own client, so that the damage below is not held off by his spawn
  // protection.
  Manager(bob).Player()->GetComponent<PlayerNetworkController>()->SpawnProtectionTimer = 0;
  Step(30);
  Health(bob, "bob").ICEDoDamage(1000);
  Step(30);
  for (auto* w : {&alice, &carol, &bob}) EXPECT_EQ(SurvivorsLine(*w), "Survivors alive: 2");
  // Bob's game should let him watch the survivors, which shows that it still counts them as alive.
  EXPECT_TRUE(Local(bob, WaveHumanSpectatorManager::instance)->isActiveAndEnabled())
      << "bob's game took the room for fallen";
  for (int second = 0; second < 12; ++second) {
    StepSeconds(1);
    for (auto* w : {&alice, &carol, &bob}) EXPECT_FALSE(ShowsVerdict(*w)) << Verdict(*w) << " after " << second << " s";
  }
}

TEST_F(SurvivalRounds, AfterALostRoundTheRestartedMatchShowsNoVerdict) {
  auto& alice = Play("alice", 1, "Survival");
  alice.MakeCurrent();
  Health(alice, "alice").ICEDoDamage(1000);
  // The limits are in steps of a sixtieth of a second: 120 gives the verdict 2 seconds, and 60 *
  // 30 gives the new round 30.
  ASSERT_TRUE(StepUntil([&] { return Shown(Hud(alice).LoseMatch); }, 120)) << Verdict(alice);
  // WinText carries the words for a defeat too, which is why ShowsVerdict looks at it whatever the
  // outcome.
  EXPECT_EQ(Hud(alice).WinText->text, "Your Team Lost");
  ASSERT_TRUE(StepUntil([&] { return Manager(alice).Player() != nullptr; }, 60 * 30)) << "alice never came back";
  // One more second, so a verdict that comes up just after the respawn is caught as well.
  StepSeconds(1);
  EXPECT_FALSE(ShowsVerdict(alice)) << Verdict(alice);
}

}  // namespace
}  // namespace game::testing
