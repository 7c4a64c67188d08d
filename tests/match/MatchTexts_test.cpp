// The match manager's recurring work as the players see it: client worlds in one room on an in-process room
// server rank the players, show the match texts and the clock, report their pings, and the master keeps the
// bots topped up; each client places its own objects to find.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "hud/IngameInterface.h"
#include "match/WhoKilledWho.h"
#include "match/online_match.h"
#include "net/MultiplayerAi.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Value;
namespace player = protocol::player;
namespace room = protocol::room;

// Runs the match in several client worlds at once, so each helper takes the world to look in: HUD,
// kill feed, bot list and ranking can differ between alice and bob within one test. A test usually
// writes player or room properties through one client, steps a few frames so the change reaches
// the others through the server, and then reads what a world shows. For bots, WatchBotsOf records
// where each one first stood and PointOf turns that into a spawn point's name.
class MatchTextsTest : public OnlineMatch {
 protected:
  static IngameInterface& Hud(platform::TestWorld& w) { return *Local(w, IngameInterface::instance); }
  static WhoKilledWho& KillFeed(platform::TestWorld& w) { return *Local(w, WhoKilledWho::instance); }
  static std::vector<platform::Ref<platform::GameObject>>& Bots(platform::TestWorld& w) {
    return Local(w, MultiplayerWaveManager::instance)->aiAlive;
  }
  // Keeps the order of the manager's own list, so comparing with ElementsAre checks the ranking
  // and not just who is present.
  static std::vector<std::string> Ranking(platform::TestWorld& w) {
    std::vector<std::string> names;
    for (const auto& p : Manager(w).allPlayers) names.push_back(p.nickname);
    return names;
  }
  // The name of the spawn point standing where the object is, or "" for none.
  // Bots walk off at once, so the tests look at where each of the master's bots first stood.
  void WatchBotsOf(platform::TestWorld& master) {
    // The lambda holds the master world by reference, so that world must live as long as the
    // frames that call it. Hidden bots are passed over: a waiting replacement is parked at height
    // -1000, and recording that place would hide the point where it later appears. The contains
    // check keeps the first position when the bot walks on.
    afterEachFrame = [this, &master] {
      for (const auto& bot : Bots(master))
        if (bot && bot->activeSelf() && !firstStood_.contains(&*bot)) firstStood_[&*bot] = bot->transform().position();
    };
  }
  // The navigation mesh sets a bot's feet on the ground, a little under its spawn point.
  static bool OnTheGroundAt(platform::vec3 point, platform::vec3 at) {
    // Across the ground the match is tight, 0.1, while height may differ by up to 0.5. A bot at
    // height -0.1 under a point at 0 still matches; one parked at -1000 does not.
    return glm::distance(platform::vec2(point.x, point.z), platform::vec2(at.x, at.z)) < 0.1f && std::abs(point.y - at.y) < 0.5f;
  }
  std::string PointOf(platform::TestWorld& w, const platform::GameObject& object) {
    auto first = firstStood_.find(&object);
    // Objects that were not watched, such as the ones to find, are looked up by where they stand
    // now.
    platform::vec3 at = first == firstStood_.end() ? object.transform().position() : first->second;
    platform::Transform& points = w.Find("Spawn Points")->transform();
    // Goes through the direct children of "Spawn Points" in order and takes the first match, so
    // two points closer than the tolerance would both be reported under the earlier name.
    for (int i = 0; i < points.childCount(); ++i)
      if (OnTheGroundAt(points.GetChild(i).position(), at)) return points.GetChild(i).gameObject().name();
    return "";
  }

 private:
  // The addresses serve for lookup and are not followed, so an entry may stay behind after its bot
  // is destroyed.
  std::map<const platform::GameObject*, platform::vec3> firstStood_;
};

TEST_F(MatchTextsTest, DeathmatchShowsTheLeaderAgainstTheLimitAndEachPlayersOwnKills) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  // Each client writes its own player's kills. The second player gets the higher number, so a
  // ranking by order of arrival would fail.
  C(bob).SetLocalPlayerProperties({{player::Kills, 7}});
  C(alice).SetLocalPlayerProperties({{player::Kills, 3}});
  // The team score is set apart from the kills: the team lines below must read 3 and 0 from the
  // room, although bob has 7 kills.
  C(alice).SetRoomProperties({{room::Team1Score, 3}});
  Step(4);

  IngameInterface& hud = Hud(alice);
  // Seen from alice's world, so bob's 7 kills have travelled through the server before the list
  // was sorted.
  EXPECT_THAT(Ranking(alice), ElementsAre("bob", "alice"));
  EXPECT_EQ(hud.BestPlayerScore->text, "bob");
  EXPECT_EQ(hud.BestPlayerKills->text, "Kills: 7/10");
  EXPECT_EQ(hud.TDMBestTeamKills->text, "Kills: 7/10");
  // Both worlds show the same leader, but this line is personal: 3 for alice and 7 for bob.
  EXPECT_EQ(KillFeed(alice).otherModKills->text, "Your kills: 3");
  EXPECT_EQ(KillFeed(bob).otherModKills->text, "Your kills: 7");
  EXPECT_TRUE(KillFeed(alice).otherModKills->gameObject().activeSelf());
  EXPECT_FALSE(KillFeed(alice).team1Kills->gameObject().activeSelf());
  EXPECT_EQ(hud.TeamAScore->text, "Survival Woman : 3");
  EXPECT_EQ(hud.TeamBScore->text, "Survival Man : 0");
  EXPECT_EQ(hud.Time->text, "") << "no online mode runs the clock";
  EXPECT_EQ(hud.TimeDM->text, "");

  // Until the leader's kills are known.
  for (auto* w : {&alice, &bob}) C(*w).SetLocalPlayerProperties({{player::Kills, Value{}}});
  // Both players' kills were emptied, since a number left on either one would still give a leader
  // with known kills. The text then falls back to 0 and keeps the limit.
  Step(4);
  EXPECT_EQ(hud.BestPlayerKills->text, "Kills: 0/10");
}

TEST_F(MatchTextsTest, TheLadderAndTheSearchCountKillsWithoutALimit) {
  for (const char* mode : {"GunGame", "FindObject"}) {
    SCOPED_TRACE(mode);
    // Without this the second mode would start with the room name left over from the first. The
    // player's name carries the mode for the same reason, to keep the two rounds apart.
    roomName.clear();
    auto& alice = Play(std::string("alice-") + mode, 1, mode);
    C(alice).SetLocalPlayerProperties({{player::Kills, 4}});
    Step(3);
    // The same number in a deathmatch would read "Kills: 4/10"; these two modes leave the limit
    // out.
    EXPECT_EQ(Hud(alice).BestPlayerKills->text, "Kills: 4");
    EXPECT_EQ(KillFeed(alice).otherModKills->text, "Your kills: 4");
  }
}

TEST_F(MatchTextsTest, TeamDeathmatchShowsBothTeamsAgainstTheLimitAndLooksForTheLeaderOnlyWhileOutOfTheFight) {
  auto& alice = Play("alice", 1, "TDM");
  auto& bob = Play("bob", 2);
  // One score is set and the other left alone, so mixed-up team lines would show as 0/10 and 3/10.
  C(alice).SetRoomProperties({{room::Team1Score, 3}});
  Step(3);
  EXPECT_EQ(KillFeed(bob).team1Kills->text, "Survival Woman  3/10");
  EXPECT_EQ(KillFeed(bob).team2Kills->text, "Survival Man  0/10");
  EXPECT_FALSE(KillFeed(bob).otherModKills->gameObject().activeSelf());

  // The leader at this moment is not assumed; the test remembers it and checks that bob's 5 kills
  // do not change it.
  std::string before = Manager(alice).leadingPlayer;
  C(bob).SetLocalPlayerProperties({{player::Kills, 5}});
  Step(3);
  EXPECT_EQ(Manager(alice).leadingPlayer, before) << "alice is fighting";
  // The pause flag alone stands for being out of the fight. Alice keeps her character, so the
  // change of leader below comes from the flag and not from a new spawn.
  Manager(alice).isPaused = true;
  Step(2);
  EXPECT_EQ(Manager(alice).leadingPlayer, "bob");
}

TEST_F(MatchTextsTest, EachPlayerReportsItsPingAtOnceAndThenEveryFiveSeconds) {
  auto& alice = Enter("alice", "DM");
  auto& bob = Enter("bob");
  // Read in bob's own world before any further step. The checks look at the type and not the
  // number, because the measured ping is not fixed.
  EXPECT_TRUE(std::holds_alternative<int>(PlayerProperty(bob, "bob", player::Ping))) << "the first frame reports";
  Step(3);
  // Alice sees the value after a few frames, once it has passed through the server.
  EXPECT_TRUE(std::holds_alternative<int>(PlayerProperty(alice, "bob", player::Ping)));
  std::vector<double> reports;
  for (int i = 0; i < 2; ++i) {
    // The value -1 marks the property as not yet reported again; the wait ends in the frame where
    // a real ping replaces it.
    C(bob).SetLocalPlayerProperties({{player::Ping, -1}});
    ASSERT_TRUE(StepUntil([&] { return PlayerProperty(bob, "bob", player::Ping) != Value(-1); }, 400));
    reports.push_back(bob.time().timeAsDouble());
  }
  // The first wait begins somewhere inside an interval, so its length says nothing. From the first
  // report to the second is one whole interval; the 0.02 allows for reports falling on frame
  // boundaries.
  EXPECT_NEAR(reports[1] - reports[0], 5, 0.02);
}

TEST_F(MatchTextsTest, TheMasterKeepsTheRoomsBotsToppedUp) {
  // Set before Enter, because alice opens the room and its settings are taken from the menu at
  // that point.
  configureRoom = [](ConnectMenu& menu) { menu.maxAi = 3; };
  auto& alice = Enter("alice", "DM");
  // Installed ahead of the spawn and the steps after it, so the bots are caught before they have
  // walked away from their points.
  WatchBotsOf(alice);
  Manager(alice).SpawnPlayer(TeamName(1));
  auto& bob = Play("bob", 2);
  Step(3);

  ASSERT_EQ(Bots(alice).size(), 3u);
  std::set<std::string> points;
  for (const auto& bot : Bots(alice)) {
    ASSERT_TRUE(bot && bot->activeSelf()) << "the first bots of the map come at once";
    // Several bots may share a point, so the set can be smaller than three. An empty name in it
    // would mean a bot that first stood away from every point.
    points.insert(PointOf(alice, *bot));
  }
  EXPECT_TRUE(points.size() >= 1 && !points.contains("")) << "at the bots' spawn points";
  // The true argument counts hidden bots as well, so this number does not depend on whether bob's
  // copies are shown yet.
  EXPECT_EQ(bob.FindObjectsOfType<MultiplayerAi>(true).size(), 3u) << "every client has the bots";
  EXPECT_THAT(Bots(bob), IsEmpty()) << "only the master spawns them";

  // A bot dies: its replacement waits out of sight.
  alice.MakeCurrent();
  // The destroy goes directly to alice's network and not through a stepping helper, which is why
  // her world is made current just before.
  platform::net::Network::Of(alice).Destroy(*Bots(alice).front());
  // The test takes the dead bot out of the list itself. That leaves two of three and gives the
  // master a place to fill.
  Bots(alice).erase(Bots(alice).begin());
  Step(2);
  ASSERT_EQ(Bots(alice).size(), 3u);
  // New bots are added at the end. The reference is kept through the wait, so the checks follow
  // this same object from hidden to shown.
  platform::GameObject& replacement = *Bots(alice).back();
  EXPECT_FALSE(replacement.activeSelf());
  EXPECT_EQ(replacement.transform().position().y, -1000);
  // The two waits stand on either side of five seconds: at about 4.8 the bot is still hidden, at
  // about 5.1 it is out.
  StepSeconds(4.8f);
  EXPECT_FALSE(replacement.activeSelf());
  StepSeconds(0.3f);
  EXPECT_TRUE(replacement.activeSelf());
  EXPECT_NE(PointOf(alice, replacement), "");
  // A running total and not the number alive: three at the start and one replacement make 4, while
  // the list holds 3.
  EXPECT_EQ(Manager(alice).aiSpawned, 4);

  // No bots come while a round is over.
  Manager(alice).roundEnded = true;
  // An empty list would normally call for three new bots, so its staying empty shows that the
  // ended round holds them back.
  Bots(alice).clear();
  Step(3);
  EXPECT_THAT(Bots(alice), IsEmpty());
}

TEST_F(MatchTextsTest, YouVsBotsHasBotsForEveryPlayerUpToItsLimit) {
  // Here the number counts per player: two players give 2 x 2 = 4 bots, and four players would
  // give 8 but stop at 5.
  configureRoom = [](ConnectMenu& menu) { menu.maxAi = 2; };
  auto& alice = Enter("alice", "YouVsBots");
  WatchBotsOf(alice);
  Manager(alice).SpawnPlayer(TeamName(1));
  Play("bob", 1);
  Step(3);
  EXPECT_EQ(Bots(alice).size(), 4u) << "two players with two each";
  Play("carol", 1);
  Play("dave", 1);
  Step(3);
  EXPECT_EQ(Bots(alice).size(), 5u) << "the mode's limit";
  for (const auto& bot : Bots(alice)) {
    // A bot still waiting is parked out of sight and has no recorded point, so it is left out of
    // the check.
    if (!bot->activeSelf()) continue;
    EXPECT_EQ(PointOf(alice, *bot).substr(0, 4), "Blue") << "on the second team's side";
  }
}

TEST_F(MatchTextsTest, BotsComeBackForTheRoundAfterALadderEnd) {
  configureRoom = [](ConnectMenu& menu) { menu.maxAi = 2; };
  auto& alice = Play("alice", 1, "GunGame");
  Step(3);
  ASSERT_EQ(Bots(alice).size(), 2u);
  // Ends the round directly, so the test need not climb the whole ladder with kills.
  Manager(alice).GameOverGunGame();
  Step(3);
  // Without the true argument hidden bots are not counted: replacements already waiting for the
  // next round would not spoil this zero.
  EXPECT_EQ(alice.FindObjectsOfType<MultiplayerAi>().size(), 0u) << "the ended round's bots are gone";
  // Slightly more than the five seconds a replacement waits, so both bots must be visible by now.
  StepSeconds(5.2f);
  ASSERT_EQ(Bots(alice).size(), 2u);
  for (const auto& bot : Bots(alice)) EXPECT_TRUE(bot && bot->activeSelf());
}

TEST_F(MatchTextsTest, EachClientHasOneObjectToFindAtATimeEachAtAnotherPoint) {
  configureRoom = [](ConnectMenu& menu) { menu.objectsToSpawn = 3; };
  auto& alice = Play("alice", 1, "FindObject");
  RoomMultiplayerMenu& manager = Manager(alice);
  // Leaves what a collected object leaves behind: an empty list, a destroyed object and a higher
  // count. The object is taken from the list before the list is cleared, and front() needs an
  // entry, so callers make sure that one object is active.
  auto pickUp = [&] {
    platform::GameObject& found = *manager.activeCollectibleObjects.front();
    manager.activeCollectibleObjects.clear();
    alice.Destroy(found);
    ++manager.collectibleObjectsPickedup;
  };
  Step(2);
  EXPECT_EQ(manager.objectsRemainingText->text, "Object#: 0/3");
  std::string last;
  // Six rounds go past the goal of 3 on purpose: objects keep coming and the text counts on to
  // 6/3.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(manager.activeCollectibleObjects.size(), 1u);
    std::string point = PointOf(alice, *manager.activeCollectibleObjects.front());
    EXPECT_EQ(point.substr(0, 4), "Find");
    EXPECT_NE(point, last) << "never twice in a row at one point";
    // Remembered for the next round. The first comparison is against an empty name, which no point
    // matches.
    last = point;
    pickUp();
    Step(3);
  }
  EXPECT_EQ(manager.objectsRemainingText->text, "Object#: 6/3");

  // With a single point, the second object has nowhere to go.
  pickUp();
  // The object placed after the sixth round was picked up just before, so the list is empty when
  // the points shrink to one.
  manager.collectibleObjectsSpawnPoints.resize(1);
  // Forgets the last point used. Otherwise the single remaining point could count as the previous
  // one and even the first object would have no place.
  manager.lastSpawnPoint = -1;
  Step(3);
  ASSERT_EQ(manager.activeCollectibleObjects.size(), 1u);
  pickUp();
  // Several frames pass so that a late object would still be noticed; the list stays empty and the
  // log names the reason.
  Step(10);
  EXPECT_THAT(manager.activeCollectibleObjects, IsEmpty());
  EXPECT_TRUE(alice.log().Contains("needs two collectible spawn points"));
}

}  // namespace
}  // namespace game::testing
