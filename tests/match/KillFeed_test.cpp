// The kill feed as the players read it: client worlds in one room on an in-process room server announce
// kills, arrivals, team choices, leaves and falls, and the "GunGame" ladder follows the kills.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/WhoKilledWho.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::Not;
namespace message = protocol::message;
namespace rich = platform::ui::rich;

// Reads the kill feed in each client's world after kills, messages to the match manager or calls
// sent straight over the network. Lines gives the text with its colour tags, Read the text without
// them, so a test picks the one that shows what it is about. A line travels through the room
// server before other clients have it, so the worlds are stepped between an event and the reading.
class KillFeedTest : public OnlineMatch {
 protected:
  // The lines of w's feed as composed, oldest first.
  static std::vector<std::string> Lines(platform::TestWorld& w) {
    std::vector<std::string> lines;
    // The feed adds each new line as the last child, so the order of the children is the order of
    // the news.
    platform::Transform& content = Local(w, WhoKilledWho::instance)->notificationsScrollRect->content->transform();
    for (int i = 0; i < content.childCount(); ++i)
      lines.push_back(content.GetChild(i).gameObject().GetComponent<platform::ui::Text>()->text);
    return lines;
  }
  // The same lines as a reader sees them.
  static std::vector<std::string> Read(platform::TestWorld& w) { return FeedLines(w); }
  static void Tell(platform::TestWorld& w, const char* what, const std::string& argument) {
    // Calls the manager's handler by name, so a test can report an event without playing it out.
    Manager(w).gameObject().SendMessage(what, argument);
  }
  static std::vector<std::string> LoadoutOf(platform::TestWorld& w) {
    std::vector<std::string> names;
    for (const auto& weapon : Local(w, ConnectMenu::instance)->Loadout) names.push_back(weapon.Name);
    return names;
  }
};

TEST_F(KillFeedTest, AKillReadsTheSameOnEveryClientInTheModesColours) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  Kill(alice, "bob");
  // Without teams, killer and victim share one colour, and only the words between them are white.
  for (auto* w : {&alice, &bob})
    EXPECT_EQ(Lines(*w).back(), "<color=#FFEB04>alice </color><color=white> killed </color> <color=#FFEB04>bob</color>");
}

TEST_F(KillFeedTest, TeamDeathmatchColoursTheKillersTeamAndLeavesOtherNewsWhite) {
  auto& alice = Play("alice", 1, "TDM");
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 2);
  // News without a second player still carries an empty colour pair at its end, which the exact
  // comparison has to include.
  EXPECT_EQ(Lines(alice).back(), "<color=#FFFFFF>carol </color><color=white>connected</color> <color=#FFFFFF></color>");
  Kill(alice, "bob");
  EXPECT_EQ(Lines(carol).back(), "<color=#FFEB04>alice </color><color=white> killed </color> <color=#FF0000>bob</color>");
  // With the roles swapped the colours swap too: they follow the team, not the place in the line.
  Kill(carol, "alice");
  EXPECT_EQ(Lines(bob).back(), "<color=#FF0000>carol </color><color=white> killed </color> <color=#FFEB04>alice</color>");
}

TEST_F(KillFeedTest, ArrivalsTeamChoicesFallsAndLeavesAreAnnounced) {
  auto& alice = Enter("alice", "DM");
  auto& bob = Enter("bob");
  auto& carol = Enter("carol");
  Step(3);
  EXPECT_THAT(Read(alice), ElementsAre("alice connected ", "bob connected ", "carol connected "));
  EXPECT_THAT(Read(bob), ElementsAre("bob connected ", "carol connected ")) << "news of the moment, not kept";

  Tell(bob, message::PlayerJoinedTeam, TeamName(2));
  Tell(bob, message::PlayerFellDown, "bob");
  Step(3);
  C(carol).LeaveRoom();
  Step(6);
  for (auto* w : {&alice, &bob}) {
    std::vector<std::string> read = Read(*w);
    // Guards the iterator arithmetic below, which needs at least three lines.
    ASSERT_GE(read.size(), 3u);
    // A leave told twice would push "bob joined" out of the last three lines and fail here.
    EXPECT_THAT(std::vector<std::string>(read.end() - 3, read.end()),
                ElementsAre("bob joined Survival Man ", "bob fell down ", "carol left "))
        << "the master alone tells of a leaver, once";
  }
}

TEST_F(KillFeedTest, TheFeedKeepsOneLineFewerThanItsAreaFits) {
  auto& alice = Enter("alice", "DM");
  // With the arrival that makes eight lines. An area of five keeps four of them, so teams 4 to 7
  // remain.
  for (int i = 1; i <= 7; ++i) Tell(alice, message::PlayerJoinedTeam, "team " + std::to_string(i));
  Step();
  // The area is five lines high.
  EXPECT_THAT(Read(alice), ElementsAre("alice joined team 4 ", "alice joined team 5 ", "alice joined team 6 ",
                                       "alice joined team 7 "));
}

TEST_F(KillFeedTest, NamesFromPeersCannotBringMarkupIntoALine) {
  auto& alice = Play("alice", 1, "DM");
  // The name tries an opening tag, a closing tag and a line break at once.
  auto& eve = Play("<size=90>eve</color>\n", 2);
  Kill(eve, "alice");
  std::string line = Lines(alice).back();
  EXPECT_THAT(rich::Parse(line), Not(Contains(::testing::Field(&rich::Run::size, 90))));
  // The three bytes are a single left angle quotation mark in UTF-8, which takes the place of each
  // opening bracket. The closing bracket stays, as it forms no tag alone, and the line break is
  // gone.
  EXPECT_EQ(rich::Strip(line), "\xE2\x80\xB9size=90>eve\xE2\x80\xB9/color>  killed  alice");
}

TEST_F(KillFeedTest, ASecondPlayerOfTheSameNameTakesANameOfItsOwn) {
  auto& first = Enter("sam@mail.example", "DM");
  auto& second = Enter("sam@mail.example");
  Step(3);
  // Both names are cut at the at sign first, so it is "sam" that clashes.
  EXPECT_EQ(C(first).NickName(), "sam");
  std::string renamed = C(second).NickName();
  EXPECT_THAT(renamed, MatchesRegex("sam\\([0-9]+\\)"));
  // Skips the four characters "sam(" and reads up to the closing bracket.
  EXPECT_LE(std::stoi(renamed.substr(4)), 998);
  EXPECT_EQ(Read(first).back(), renamed + " connected ") << "the room knows the new name at once";
}

TEST_F(KillFeedTest, GunGameKillsStepTheKillerUpAndTheVictimDown) {
  auto& alice = Play("alice", 1, "GunGame");
  auto& bob = Play("bob", 2);
  // Bob starts one step up, so that his step down can be seen.
  Manager(bob).currentGun = 1;
  Kill(alice, "bob");

  EXPECT_EQ(Manager(alice).currentGun, 1);
  // The gun of the step sits in the third place: the SMG on step 1, the Pistol on step 0.
  EXPECT_THAT(LoadoutOf(alice), ElementsAre("Knife", "Grenade", "SMG"));
  // WeaponManager::instance is read directly here, without Local to choose the world.
  alice.MakeCurrent();
  EXPECT_EQ(WeaponManager::instance.get()->allWeapons.back()->weaponName, "SMG") << "the new gun at once";
  EXPECT_EQ(Manager(bob).currentGun, 0);
  EXPECT_THAT(LoadoutOf(bob), ElementsAre("Knife", "MachinePistol", "Pistol")) << "after a step down";

  // A death by a bot steps down too, never below the first step.
  Manager(alice).currentGun = 1;
  // Starting from step 1, the first death leads to 0 and the second has to stay there.
  for (int i = 0; i < 2; ++i) Tell(alice, message::PlayedDiedByAi, "alice");
  EXPECT_EQ(Manager(alice).currentGun, 0);
}

TEST_F(KillFeedTest, ALineInAnotherPlayersNameIsDropped) {
  auto& alice = Play("alice", 1, "GunGame");
  auto& bob = Play("bob", 2);
  size_t before = Lines(alice).size();
  // Bob's client sends a kill and then a leave in alice's name. Receivers have to compare the name
  // in the line with the player who sent it.
  protocol::networkAddMessage.Send(MatchView(bob), std::string("alice"), std::string("bob"), std::string(" killed "),
                                   std::string());
  protocol::networkAddMessage.Send(MatchView(bob), std::string("alice"), std::string(), std::string("left"),
                                   std::string());
  Step(3);
  EXPECT_EQ(Lines(alice).size(), before);
  EXPECT_EQ(Manager(alice).currentGun, 0) << "no step up for a kill alice did not make";
  // The log shows that the lines did arrive and were turned down, so the unchanged feed is not
  // just a matter of waiting too briefly.
  EXPECT_TRUE(alice.log().Contains("WhoKilledWho: dropped a line from player"));
}

}  // namespace
}  // namespace game::testing
