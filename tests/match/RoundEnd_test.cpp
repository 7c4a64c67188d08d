// The end of a round as the players meet it: client worlds in one room on an in-process room server reach
// the mode's goal, see the match-over screen, count their win or loss and play on in the same room.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameResources.h"
#include "core/eztimer.h"
#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using platform::Value;
using platform::net::Network;
namespace player = protocol::player;
namespace room = protocol::room;

// Each test plays client worlds against each other, brings the round to its end by a kill, a
// direct call or a sent message, and then compares screens, sounds, accounts and shared properties
// across the worlds. Many waits are picked to fall just before or just after a delay, so changing
// one can make a check prove nothing.
class RoundEndTest : public OnlineMatch {
 protected:
  RoundEndTest() {
    // A limit of two lets the first kill show that nothing ends early and the second one end the
    // round.
    configureRoom = [](ConnectMenu& menu) { menu.maxKills = 2; };
  }
  static IngameInterface& Hud(platform::TestWorld& w) { return *Local(w, IngameInterface::instance); }
  static bool Shown(const platform::Ref<platform::GameObject>& panel) { return panel && panel->activeSelf(); }
  static double Now(platform::TestWorld& w) { return C(w).ServerTime(); }
  // The pointers are borrowed from `worlds` and the list is a snapshot, so a world entered later
  // appears only in a fresh call.
  std::vector<platform::TestWorld*> All() {
    std::vector<platform::TestWorld*> all;
    for (auto& w : worlds) all.push_back(w.get());
    return all;
  }
};

TEST_F(RoundEndTest, DeathmatchEndsAtTheKillLimitWithOneVerdictEachAndRestartsTheRoom) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 2);
  auto& dave = Enter("dave");
  // Preferences are read from the current world, so alice's is made current first. Whether the key
  // exists now is compared again after the restart.
  alice.MakeCurrent();
  bool gamesPlayedStored = m_PrefsHandler::HasKey("GamesPlayed");

  Kill(alice, "bob");
  // Longer than the one-second delay before an end, so an end wrongly called by the first kill
  // would show by now.
  StepSeconds(1.5f);
  for (auto* w : All()) EXPECT_FALSE(Manager(*w).gameOver) << "one kill short of the limit";
  Kill(alice, "carol");
  StepSeconds(0.9f);
  EXPECT_NE(Hud(bob).curScreen, 4) << "the end waits a second for the scores";
  // 0.9 + 0.2 = 1.1 s after the second kill, just past the one-second wait.
  StepSeconds(0.2f);

  for (auto* w : All()) {
    RoomMultiplayerMenu& manager = Manager(*w);
    EXPECT_EQ(Hud(*w).curScreen, 4);
    EXPECT_TRUE(manager.roundEnded && manager.gameOver);
    EXPECT_EQ(Hud(*w).WinText->text, "alice won!");
    EXPECT_EQ(CharacterCount(*w), 0) << "nobody fights on";
    EXPECT_TRUE(manager.roomCamera->activeSelf());
  }
  EXPECT_TRUE(Shown(Hud(alice).WinMatch));
  EXPECT_TRUE(Shown(Hud(bob).LoseMatch));
  EXPECT_THAT(Sounds(alice), Contains("Win"));
  // dave only watches, yet the spectator gets the losing sound and, below, a lost game like the
  // two beaten players.
  for (auto* w : {&bob, &carol, &dave}) EXPECT_THAT(Sounds(*w), Contains("Lose"));
  EXPECT_EQ(AccountOf(alice).gamesWon(), 1);
  EXPECT_EQ(AccountOf(alice).gameWin(), 1);
  // The lookups above went through other worlds, so alice's is made current again before her
  // stored count is read.
  alice.MakeCurrent();
  EXPECT_EQ(m_PrefsHandler::GetInt("GameWin", 0), 1);
  for (auto* w : {&bob, &carol, &dave}) {
    EXPECT_EQ(AccountOf(*w).gameLost(), 1);
    EXPECT_EQ(AccountOf(*w).gamesWon(), 0);
  }

  // A second call of the same round, as when two killers reach the limit together.
  protocol::NewGameOver.Send(MatchView(bob));
  // Enough for the one-second delay to run once more, so a second verdict would be counted by the
  // time of the checks that follow.
  StepSeconds(1.5f);
  EXPECT_EQ(AccountOf(bob).gameLost(), 1);
  EXPECT_EQ(std::ranges::count(Sounds(bob), "Lose"), 1);

  // The dead wait for the restart, not for their ragdolls' countdowns: about 6 s after the call.
  StepSeconds(3);
  // 0.9 + 0.2 + 1.5 + 3 = 5.6 s since the last kill, still short of the six. The next half second
  // takes it to 6.1.
  for (auto* w : All()) EXPECT_EQ(CharacterCount(*w), 0);
  StepSeconds(0.5f);
  for (auto* w : All()) {
    EXPECT_EQ(CharacterCount(*w), 3) << "everybody but the spectator plays again";
    EXPECT_FALSE(CharacterOf(*w, "dave"));
    EXPECT_FALSE(Manager(*w).roundEnded || Manager(*w).gameOver);
    EXPECT_FALSE(Shown(Hud(*w).WinMatch) || Shown(Hud(*w).LoseMatch));
    // The game is counted at the restart in each world, the spectator's included.
    EXPECT_EQ(AccountOf(*w).gamesPlayed(), 1);
    for (const char* name : {"alice", "bob", "carol"}) {
      EXPECT_EQ(PlayerProperty(*w, name, player::Kills), Value(0)) << name;
      EXPECT_EQ(PlayerProperty(*w, name, player::Deaths), Value(0)) << name;
    }
    EXPECT_EQ(RoomProperty(*w, room::Team1Score), Value(0));
  }
  alice.MakeCurrent();
  // Compared with what was noted at the start and not with false, because the key may have been
  // stored before the round.
  EXPECT_EQ(m_PrefsHandler::HasKey("GamesPlayed"), gamesPlayedStored) << "the restart's count is not stored";
  EXPECT_EQ(Manager(bob).referenceTime, Manager(alice).referenceTime) << "the master's new reference time";
}

// Both kills count for the first team, 2 to 0, so the text speaks of the team instead of naming
// alice.
TEST_F(RoundEndTest, TeamDeathmatchGoesToTheTeamThatScoredMost) {
  auto& alice = Play("alice", 1, "TDM");
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 2);
  Kill(alice, "bob");
  StepSeconds(1);
  EXPECT_FALSE(Manager(bob).gameOver) << "the team is one short of the limit";
  Kill(alice, "carol");
  StepSeconds(1.1f);

  EXPECT_EQ(Hud(alice).WinText->text, "Your Team Won!");
  EXPECT_EQ(AccountOf(alice).gamesWon(), 1);
  for (auto* w : {&bob, &carol}) {
    EXPECT_EQ(Hud(*w).WinText->text, "Your Team Lost");
    EXPECT_EQ(AccountOf(*w).gameLost(), 1);
  }
}

TEST_F(RoundEndTest, TeamDeathmatchWithEqualScoresIsADrawThatEveryoneLoses) {
  auto& alice = Play("alice", 1, "TDM");
  auto& bob = Play("bob", 2);
  // One point each stays under the limit of two, so the end has to be called by hand while the
  // scores are level.
  C(alice).SetRoomProperties({{room::Team1Score, 1}, {room::Team2Score, 1}});
  Step(3);
  protocol::NewGameOver.Send(MatchView(bob));
  StepSeconds(1.1f);

  for (auto* w : All()) {
    EXPECT_EQ(Hud(*w).WinText->text, "Draw!");
    EXPECT_THAT(Sounds(*w), Contains("Draw"));
    EXPECT_THAT(Sounds(*w), Not(Contains("Win")));
    // A draw has its own text and sound but is booked as a loss: gameLost goes up and both win
    // counts stay at zero.
    EXPECT_EQ(AccountOf(*w).gameLost(), 1);
    EXPECT_EQ(AccountOf(*w).gamesWon(), 0);
    EXPECT_EQ(AccountOf(*w).gameWin(), 0);
  }
}

TEST_F(RoundEndTest, YouVsBotsGoesToThePlayerWithTheMostKills) {
  auto& alice = Play("alice", 1, "YouVsBots");
  auto& bob = Play("bob", 1);
  // Both players are on the same team, so only their kills, 4 against 1, can tell them apart. The
  // three steps below let the properties reach the other world.
  C(bob).SetLocalPlayerProperties({{player::Kills, 4}});
  C(alice).SetLocalPlayerProperties({{player::Kills, 1}});
  Step(3);
  // Bot kills are the bots' own news; the call they end with is all this needs.
  protocol::NewGameOver.Send(MatchView(bob));
  StepSeconds(1.1f);
  EXPECT_EQ(AccountOf(bob).gamesWon(), 1);
  EXPECT_EQ(AccountOf(alice).gamesWon(), 0);
  EXPECT_EQ(AccountOf(alice).gameLost(), 1);
  EXPECT_EQ(Hud(alice).WinText->text, "bob won!");
}

TEST_F(RoundEndTest, TheLadderEndNamesItsWinnerAndReachesOnlyTimelyJoiners) {
  auto& alice = Play("alice", 1, "GunGame");
  auto& bob = Play("bob", 2);
  C(bob).SetLocalPlayerProperties({{player::Kills, 5}});
  // The highest index of the gun list, so alice's next kill completes the ladder while bob still
  // leads on kills.
  Manager(alice).currentGun = static_cast<int>(Manager(alice).gunGameWeapons.size()) - 1;
  Step(3);
  // Without bob in the lead, the winner's name below could not tell the caller from the kill
  // leader.
  ASSERT_EQ(Manager(alice).leadingPlayer, "bob");
  Kill(alice, "bob");
  // The limits below are measured from this reading: 5 s to the restart and 10 s for joiners.
  double end = Now(alice);

  for (auto* w : All()) {
    EXPECT_TRUE(Manager(*w).gameOver);
    EXPECT_EQ(Hud(*w).WinText->text, "alice won!") << "the winner is the one who called, not the kill leader";
    EXPECT_FALSE(Shown(Hud(*w).TimeAndScoresDM));
    EXPECT_EQ(Manager(*w).currentGun, 0);
    EXPECT_EQ(Local(*w, ConnectMenu::instance)->Loadout.back().Name, "Pistol") << "the ladder starts again";
    EXPECT_EQ(CharacterCount(*w), 0);
  }
  EXPECT_TRUE(Shown(Hud(alice).WinMatch));
  EXPECT_TRUE(Shown(Hud(bob).LoseMatch));
  EXPECT_THAT(Sounds(alice), Contains("Win"));
  EXPECT_EQ(AccountOf(alice).gamesWon(), 1);
  EXPECT_EQ(AccountOf(bob).gamesLost(), 1);
  EXPECT_EQ(AccountOf(bob).gameLost(), 1);

  auto& carol = Enter("carol");
  // Guards the checks after it: had entering taken ten seconds, carol would rightly be shown no
  // end.
  EXPECT_LT(Now(carol) - end, 10);
  EXPECT_TRUE(Manager(carol).gameOver) << "a joiner within 10 s sees the end";
  EXPECT_EQ(Hud(carol).WinText->text, "alice won!");
  EXPECT_TRUE(Shown(Hud(carol).LoseMatch));

  ASSERT_TRUE(StepUntil([&] { return CharacterOf(bob, "alice") && CharacterOf(bob, "bob"); }, 400));
  // The ladder's end does not wait a second for the scores, so play resumes five seconds after the
  // kill, not six as in deathmatch.
  EXPECT_NEAR(Now(alice) - end, 5, 0.2);
  EXPECT_TRUE(StepUntil([&] { return !Manager(carol).gameOver; }, 400)) << "the joiner restarts too";

  // Steps through what is left of the ten seconds: with 5.1 gone it steps 4.9, so dave enters past
  // the limit.
  StepSeconds(10 - static_cast<float>(Now(alice) - end));
  auto& dave = Enter("dave");
  EXPECT_FALSE(Manager(dave).gameOver) << "a later joiner drops the stale end";
  EXPECT_FALSE(Shown(Hud(dave).LoseMatch));
  EXPECT_EQ(AccountOf(dave).gameLost(), 0);
}

TEST_F(RoundEndTest, TheLastFindEndsTheRoundForTheFinder) {
  auto& alice = Play("alice", 1, "FindObject");
  auto& bob = Play("bob", 2);
  // By ranking bob would win with these five kills, so alice's name in the text shows that the
  // finder decides.
  C(bob).SetLocalPlayerProperties({{player::Kills, 5}});
  Step(3);
  Manager(alice).GameOverFindObject();
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Hud(*w).WinText->text, "alice won!") << "whatever the kill ranking";
  EXPECT_TRUE(Shown(Hud(alice).WinMatch));
  EXPECT_TRUE(Shown(Hud(bob).LoseMatch));
  // A count left over from the round, set so that the zero after the restart proves it was
  // cleared.
  Manager(bob).collectibleObjectsPickedup = 2;
  StepSeconds(5.1f);
  EXPECT_EQ(Manager(bob).collectibleObjectsPickedup, 0);
  EXPECT_TRUE(CharacterOf(alice, "bob"));
}

TEST_F(RoundEndTest, AnEndInAnotherPlayersNameOrFromTooLongAgoChangesNothing) {
  auto& alice = Play("alice", 1, "GunGame");
  auto& bob = Play("bob", 2);
  // bob claims alice's win.
  protocol::GameOverGunGameRPC.Send(MatchView(bob), Now(bob), C(alice).UserId());
  // The sender is bob but the id in the message is alice's. The receiver drops such a claim and
  // logs it by the message's name.
  Step(3);
  EXPECT_FALSE(Manager(alice).gameOver);
  EXPECT_TRUE(alice.log().Contains("dropped \"GameOverGunGameRPC\""));

  // An age of ten seconds is already too old. The later call is sent at 9.9, which leaves a tenth
  // of a second for the trip.
  protocol::GameOverGunGameRPC.Send(MatchView(bob), Now(bob) - 10, C(bob).UserId());
  Step(3);
  EXPECT_FALSE(Manager(alice).gameOver) << "10 s old";
  protocol::GameOverGunGameRPC.Send(MatchView(bob), Now(bob) - 9.9, C(bob).UserId());
  Step(3);
  EXPECT_TRUE(Manager(alice).gameOver) << "9.9 s old";
  EXPECT_EQ(Hud(alice).WinText->text, "bob won!");
}

TEST_F(RoundEndTest, TheSurvivalLossRestartsTenSecondsAfterItsStamp) {
  auto& alice = Play("alice", 1, "Survival");
  auto& bob = Play("bob", 1);
  protocol::GameOverRMM.Send(MatchView(bob), Now(bob));
  Step(3);
  EXPECT_FALSE(Manager(alice).roundEnded) << "only the master ends the waves";
  protocol::GameOverRMM.Send(MatchView(alice), Now(alice) - 5.5);
  Step(3);
  EXPECT_FALSE(Manager(alice).roundEnded) << "5.5 s old";

  // This call and the one before both come from alice, the master. The one aged 5.5 s is ignored
  // and this one is taken, so the age limit lies between the two.
  protocol::GameOverRMM.Send(MatchView(alice), Now(alice) - 3.5);
  Step(3);
  for (auto* w : All()) {
    EXPECT_TRUE(Manager(*w).roundEnded);
    EXPECT_EQ(Hud(*w).curScreen, 4);
    EXPECT_EQ(Hud(*w).WinText->text, "Your Team Lost");
    // 3.5 of the ten seconds have passed, which leaves about 6.5, and the timer holds the whole
    // count of 7.
    EXPECT_EQ(Hud(*w).restartTimer->time, 7);
    EXPECT_EQ(Hud(*w).restartTimer->text->text, "7") << "the count shows with the loss";
    EXPECT_THAT(Sounds(*w), Contains("Lose"));
    EXPECT_EQ(AccountOf(*w).gameLost(), 1);
    EXPECT_EQ(CharacterCount(*w), 0);
    EXPECT_FALSE(Local(*w, GameResources::instance)->CursorLocked());
  }
  StepSeconds(6.8f);
  EXPECT_EQ(CharacterCount(bob), 0);
  // 6.8 + 0.4 = 7.2 s, so the two checks lie on either side of the seven-second count.
  StepSeconds(0.4f);
  EXPECT_EQ(CharacterCount(bob), 2) << "7 s after it was handled";
}

}  // namespace
}  // namespace game::testing
