// A player who joins a match in progress: what arrived while the map was loading is played once it has.

#include <gtest/gtest.h>

#include "match/online_match.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "platform/net/network_view.h"

namespace game::testing {
namespace {

class LateJoin : public OnlineMatch {};

TEST_F(LateJoin, APlayerWhoJoinsLateSeesTheCharactersAlreadyInTheMatchWhereTheyStand) {
  auto& alice = Play("alice", 1);
  Step(60);
  auto& bob = Enter("bob");
  Step(30);
  platform::GameObject* seen = CharacterOf(bob, "alice");
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(seen->GetComponent<platform::net::NetworkView>()->isMine());
  EXPECT_LT(glm::distance(seen->transform().position(), CharacterOf(alice, "alice")->transform().position()), 0.5f);
  EXPECT_FALSE(bob.log().Contains("not a networked template"));
}

// A long match: the master announces the bots it spawns and the bots left over and over, and each
// announcement is buffered on the match view. A later joiner is told only the latest of each, and can still
// spawn, however long the room has run.
TEST_F(LateJoin, AfterALongMatchAJoinerLearnsTheLatestStateAndCanStillSpawn) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  int remaining = 0, calls = 0;
  for (int second = 0; second < 80; ++second) {
    for (int i = 0; i < 150; ++i) {
      protocol::AiSpawned.Send(MatchView(alice), 1000 + i);
      protocol::SetAiRemaining.Send(MatchView(alice), ++remaining);
      calls += 2;
    }
    // The rest of that second passes on the server, as a master's calls are spread over a match.
    net.Advance(1.0);
    Step();
  }
  ASSERT_GT(calls, 20000) << "more than a room's buffer used to hold";
  auto& carol = Play("carol", 2);
  EXPECT_EQ(Local(carol, MultiplayerWaveManager::instance)->aiRemaining, remaining);
  for (auto* w : {&alice, &bob}) EXPECT_NE(CharacterOf(*w, "carol"), nullptr);
  EXPECT_FALSE(serverLog.Contains("dropped the buffering"));
  EXPECT_FALSE(serverLog.Contains("dropped instantiation"));
}

}  // namespace
}  // namespace game::testing
