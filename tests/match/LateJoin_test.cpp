// A player who joins a match in progress: what arrived while the map was loading is played once it has.

#include <gtest/gtest.h>

#include "match/online_match.h"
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

}  // namespace
}  // namespace game::testing
