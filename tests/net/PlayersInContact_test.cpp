// Two players' characters close together on a lossy, late network: neither copy shoves the other's owner, and a
// fresh character never starts where another one stands, even when both spawn in the same instant.

#include <gtest/gtest.h>

#include "net/RoomProtocol.h"
#include "net/replication_match.h"

namespace game::testing {
namespace {

using platform::vec3;
namespace mode = protocol::mode;

class PlayersInContact : public ReplicationTest {};

// Both characters belong to one client each, and each is measured on its owner's client, so a
// shove from the other player's copy shows up as drift of the owner.
TEST_F(PlayersInContact, TwoPlayersStandingInsideEachOtherOnALossyNetworkStayWhereTheyStand) {
  auto& alice = Play("alice", 1, mode::DM);
  auto& bob = Play("bob", 2, mode::DM);
  Settle();
  // Set after Settle, so that joining and spawning are over before messages start to come late or
  // get lost.
  net.SetLatency(0.05);
  net.SetLoss(0.1);
  const vec3 aliceAt(6, 0.1f, -12), bobAt(6.74f, 0.1f, -12);
  Copy(alice, "alice").transform().SetPosition(aliceAt);
  Copy(bob, "bob").transform().SetPosition(bobAt);
  for (int second = 0; second < 5; ++second) {
    StepSeconds(1);
    for (auto [w, name, at] : {std::tuple{&alice, "alice", aliceAt}, std::tuple{&bob, "bob", bobAt}}) {
      vec3 now = Copy(*w, name).transform().position();
      // Height is left out here, so coming down from 0.1 onto the ground is no drift. The next
      // check allows y to sink by 0.5, from 0.1 to -0.4, before it counts as a fall.
      EXPECT_LT(glm::distance(vec3(now.x, 0, now.z), vec3(at.x, 0, at.z)), 0.05f) << name << " after " << second + 1 << " s";
      EXPECT_GT(now.y, at.y - 0.5f) << name << " fell";
    }
  }
}

TEST_F(PlayersInContact, AFreshCharacterNeverStartsOnTheSpawnPointAnotherOneStandsAt) {
  auto& alice = Play("alice", 1, mode::TDM);
  auto& bob = Enter("bob", mode::TDM);
  Settle();
  for (int spawn = 0; spawn < 12; ++spawn) {
    // Alice also plays for team 1, so both use the points of the same team.
    Manager(bob).SpawnPlayer(TeamName(1));
    Settle();
    vec3 aliceThere = Copy(bob, "alice").transform().position();
    EXPECT_GT(glm::distance(Copy(bob, "bob").transform().position(), aliceThere), 4.0f) << "spawn " << spawn;
  }
  // The loop measures on Bob's client, which asked for the spawn; this checks that Alice's client
  // agrees after the last one.
  EXPECT_GT(glm::distance(Copy(alice, "bob").transform().position(), Copy(alice, "alice").transform().position()), 4.0f);
}

TEST_F(PlayersInContact, PlayersSpawningInTheSameInstantStartOnDifferentPoints) {
  // Three clients spawn on a late network without seeing each other's choice; the master stands off the points.
  auto& alice = Play("alice", 1, mode::DM);
  std::vector<std::pair<platform::TestWorld*, std::string>> spawners;
  for (const char* name : {"bob", "carol", "dave"}) spawners.emplace_back(&Play(name, 1, mode::DM), name);
  Place(alice, "alice", vec3(6, 0.1f, -12), 0);
  net.SetLatency(0.05);
  for (int round = 0; round < 8; ++round) {
    // x grows before each use: Bob goes to 12, Carol to 15 and Dave to 18, the same places at the
    // start of every round.
    float x = 9;
    for (auto& [w, name] : spawners) Place(*w, name, vec3(x += 3, 0.1f, -12), 0);
    // A loop of its own with no step in between, so all three have chosen before any of them can
    // hear of another's choice.
    for (auto& [w, name] : spawners) Manager(*w).SpawnPlayer(TeamName(1));
    StepSeconds(2);
    for (auto* seen : {&alice, spawners[0].first, spawners[1].first, spawners[2].first})
      for (std::size_t a = 0; a < spawners.size(); ++a)
        for (std::size_t b = a + 1; b < spawners.size(); ++b)
          EXPECT_GT(glm::distance(Copy(*seen, spawners[a].second).transform().position(),
                                  Copy(*seen, spawners[b].second).transform().position()),
                    1.5f)
              << spawners[a].second << " and " << spawners[b].second << " in round " << round;
  }
}

}  // namespace
}  // namespace game::testing
