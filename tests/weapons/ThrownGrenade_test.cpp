// A hand grenade thrown on the online map, as the players of one room see it: every copy flies where the
// thrower's flies and bursts there, and none is left for a player who joins later.

#include <gtest/gtest.h>

#include <cmath>

#include "match/online_match.h"
#include "platform/net/network.h"
#include "platform/presentation.h"
#include "weapons/Projectile.h"

namespace game::testing {
namespace {

class ThrownGrenade : public OnlineMatch {
 protected:
  static Projectile* Grenade(platform::TestWorld& w) {
    auto all = w.FindObjectsOfType<Projectile>(true);
    return all.empty() ? nullptr : all.front().get();
  }
  // Grenade bodies left lying in the world after their burst.
  static int LooseBodies(platform::TestWorld& w) {
    int loose = 0;
    for (const auto& mesh : w.FindObjectsOfType<platform::MeshRenderer>(true))
      if (mesh->gameObject().name() == "Body" && !mesh->transform().parent()) ++loose;
    return loose;
  }
};

TEST_F(ThrownGrenade, EveryClientSeesItFlyAndBurstWhereItDoesAndALateJoinerFindsNone) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  platform::vec3 feet = CharacterOf(alice, "alice")->transform().position();
  alice.input().Tap("G");
  ASSERT_TRUE(StepUntil([&] { return Grenade(alice) && Grenade(bob); }, 120)) << "no grenade reached bob";

  float furthest = 0, worstGap = 0;
  platform::vec3 thrown{0}, seen{0};
  while (Grenade(alice) && Grenade(bob)) {
    thrown = Grenade(alice)->transform().position();
    seen = Grenade(bob)->transform().position();
    furthest = std::max(furthest, platform::math::Distance(seen, feet));
    worstGap = std::max(worstGap, platform::math::Distance(seen, thrown));
    Step();
  }
  EXPECT_GT(furthest, 4) << "bob saw it drop at alice's feet";
  EXPECT_LT(worstGap, 1.5f) << "bob's copy strays from the real one";
  EXPECT_LT(platform::math::Distance(seen, thrown), 1) << "the copies burst apart";
  Step(10);
  EXPECT_FALSE(Grenade(alice));
  EXPECT_FALSE(Grenade(bob)) << "bob keeps a grenade after alice's burst";
  EXPECT_EQ(LooseBodies(alice), 0) << "the burst leaves the grenade's body behind";
  EXPECT_EQ(LooseBodies(bob), 0);

  auto& carol = Enter("carol");
  Step(10);
  EXPECT_FALSE(Grenade(carol)) << "an old grenade is replayed to a joiner";
}

}  // namespace
}  // namespace game::testing
