// Players who leave a match on the online map, by its button, by closing the game or by losing their
// connection: every other client sees them go, with their characters, and they count no more.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;
using platform::net::Network;

class LeavingPlayers : public OnlineMatch {
 protected:
  static std::vector<std::string> Names(platform::TestWorld& w) {
    std::vector<std::string> names;
    for (const auto* player : Network::Of(w).Players()) names.push_back(player->nickname);
    return names;
  }
  // Whether w no longer knows the player named name: no character, not in the room, its leave announced.
  static void ExpectGone(platform::TestWorld& w, const std::string& name) {
    EXPECT_FALSE(CharacterOf(w, name)) << name << "'s character still stands";
    EXPECT_THAT(Names(w), Not(Contains(name)));
    EXPECT_THAT(FeedLines(w), Contains(name + " left "));
  }
};

TEST_F(LeavingPlayers, LeaveMatchTakesThePlayerOffEveryClientAndOutOfTheLead) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2, "DM");
  auto& carol = Play("carol", 1, "DM");
  bob.MakeCurrent();
  C(bob).SetLocalPlayerProperties({{protocol::player::Kills, 3}});
  Step(5);
  ASSERT_EQ(Manager(alice).leadingPlayer, "bob");

  bob.input().Tap("Tab");
  Step(2);
  ASSERT_TRUE(Press(bob, "Leave Match"));
  ASSERT_TRUE(StepUntil([&] { return bob.scenes().activeScene().name() == "Main"; }));
  Step(5);
  for (auto* w : {&alice, &carol}) {
    ExpectGone(*w, "bob");
    EXPECT_EQ(Names(*w).size(), 2u) << "only the two who play count toward the bots";
    EXPECT_EQ(CharacterCount(*w), 2);
    EXPECT_NE(Manager(*w).leadingPlayer, "bob");
  }
}

TEST_F(LeavingPlayers, AClosedGameOrALostConnectionLeavesWithinSeconds) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 1);

  std::erase_if(worlds, [&](const auto& w) { return w.get() == &carol; });  // carol closes the game
  Step(5);
  ExpectGone(alice, "carol");
  ExpectGone(bob, "carol");

  // Bob's game stops answering: it hangs, or its network went away.
  auto silent = std::find_if(worlds.begin(), worlds.end(), [&](const auto& w) { return w.get() == &bob; });
  std::unique_ptr<platform::TestWorld> hung = std::move(*silent);
  worlds.erase(silent);
  StepSeconds(6);
  EXPECT_TRUE(CharacterOf(alice, "bob")) << "a stall as long as a map's load is not a leave";
  EXPECT_TRUE(StepUntil([&] { return !CharacterOf(alice, "bob"); }, 60 * 5)) << "bob's character is still standing";
  ExpectGone(alice, "bob");
  EXPECT_EQ(CharacterCount(alice), 1);
}

}  // namespace
}  // namespace game::testing
