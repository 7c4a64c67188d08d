#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nav_test_util.h"

namespace platform {
namespace {

using testing::WallScene;

// Steps until the agent stops short of its destination; the positions it took on the way.
std::vector<vec3> WalkUntilStopped(WallScene& s, float maxSeconds) {
  std::vector<vec3> track{s.position()};
  for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
    s.world.StepFrames(1);
    track.push_back(s.position());
    if (s.agent->remainingDistance() <= s.agent->stoppingDistance) break;
  }
  return track;
}

TEST(NavMeshAgent, WalksAroundTheWallAtItsSpeedAndStopsWithinTheStoppingDistance) {
  WallScene s;
  ASSERT_TRUE(s.agent->isOnNavMesh());
  const vec3 goal{0, 0, 5};
  ASSERT_TRUE(s.agent->SetDestination(goal));
  EXPECT_FALSE(s.agent->pathPending());
  // Straight through is 10; round either end of the wall is more than 16.
  EXPECT_GT(s.agent->remainingDistance(), 16.0f);
  EXPECT_GT(std::abs(s.agent->steeringTarget().x), testing::kWallHalfLength);

  std::vector<vec3> track = WalkUntilStopped(s, 10);
  const float step = s.agent->speed / 60.0f;
  for (size_t i = 1; i < track.size(); ++i) {
    EXPECT_LE(glm::distance(track[i - 1], track[i]), step + 1e-3f) << "frame " << i;
    bool besideWall = std::abs(track[i].z) < testing::kWallHalfThickness + s.agent->radius;
    if (besideWall) {
      EXPECT_GT(std::abs(track[i].x), testing::kWallHalfLength) << "frame " << i;
    }
    EXPECT_NEAR(track[i].y, 0.0f, 0.15f);
  }
  float reached = glm::distance(s.position(), goal);
  EXPECT_LE(reached, s.agent->stoppingDistance + 0.05f);
  EXPECT_GT(reached, s.agent->stoppingDistance - step - 0.05f);

  vec3 stoppedAt = s.position();
  s.world.StepSeconds(1);
  EXPECT_EQ(s.position(), stoppedAt);
}

TEST(NavMeshAgent, ChasingATargetRoundTheWallItFollowsItsPathNotAStraightLine) {
  WallScene s;
  s.agent->stoppingDistance = 1;
  vec3 target{8, 0, -5};
  const vec3 legs[] = {{8, 0, 5}, {0, 0, 5}};
  for (const vec3& leg : legs) {
    while (glm::distance(target, leg) > 1e-3f) {
      target = math::MoveTowards(target, leg, 2.0f / 60.0f);
      ASSERT_TRUE(s.agent->SetDestination(target));
      s.world.StepFrames(1);
      vec3 at = s.position();
      if (std::abs(at.z) < testing::kWallHalfThickness + s.agent->radius) {
        ASSERT_GT(std::abs(at.x), testing::kWallHalfLength);
      }
    }
  }
  s.world.StepSeconds(2);
  EXPECT_NEAR(glm::distance(s.position(), target), 1.0f, 0.1f);
  EXPECT_NEAR(s.agent->remainingDistance(), glm::distance(s.position(), target), 0.1f);

  // A target that jumps to the far side of the wall is chased round it, not to the wall's back.
  ASSERT_TRUE(s.agent->SetDestination({0, 0, -8}));
  EXPECT_GT(s.agent->remainingDistance(), 16.0f);
}

TEST(NavMeshAgent, SameStepsGiveTheSameWalk) {
  auto walk = [] {
    WallScene s;
    s.agent->SetDestination({3, 0, 6});
    return WalkUntilStopped(s, 10);
  };
  EXPECT_EQ(walk(), walk());
}

struct Unreachable {
  const char* what;
  vec3 target;
};

class NavMeshAgentUnreachable : public ::testing::TestWithParam<Unreachable> {};

TEST_P(NavMeshAgentUnreachable, LeavesTheAgentStillAndReadyForAnotherDestination) {
  WallScene s;
  vec3 start = s.position();
  EXPECT_FALSE(s.agent->SetDestination(GetParam().target));
  EXPECT_EQ(s.agent->remainingDistance(), 0.0f);
  EXPECT_EQ(s.agent->steeringTarget(), start);
  s.world.StepSeconds(2);
  EXPECT_EQ(s.position(), start);
  EXPECT_TRUE(s.agent->isOnNavMesh());

  EXPECT_TRUE(s.agent->SetDestination({4, 0, -8}));
  s.world.StepSeconds(3);
  EXPECT_LT(glm::distance(s.position(), vec3(4, 0, -8)), 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Destinations, NavMeshAgentUnreachable,
                         ::testing::Values(Unreachable{"InsideTheClosedPen", {11, 0, 11}},
                                           Unreachable{"OnTheLedge", {-10, 3.1f, 10}},
                                           Unreachable{"FarOffTheMesh", {100, 0, 100}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(NavMeshAgent, StoppedHoldsItsPlaceAndPathUntilResumed) {
  WallScene s;
  ASSERT_TRUE(s.agent->SetDestination({8, 0, -5}));
  s.world.StepSeconds(0.5f);
  s.agent->isStopped = true;
  vec3 held = s.position();
  float left = s.agent->remainingDistance();
  s.world.StepSeconds(1);
  EXPECT_EQ(s.position(), held);
  EXPECT_EQ(s.agent->remainingDistance(), left);
  s.agent->isStopped = false;
  s.world.StepSeconds(0.5f);
  EXPECT_NEAR(s.agent->remainingDistance(), left - s.agent->speed * 0.5f, 0.05f);
}

TEST(NavMeshAgent, SwitchedOffParkedAndMovedItWalksFromWhereItIsSwitchedOn) {
  WallScene s;
  s.agent->transform().SetPosition({0, -1000, 0});
  s.world.StepFrames(1);
  EXPECT_FALSE(s.agent->isOnNavMesh());
  EXPECT_FALSE(s.agent->SetDestination({4, 0, -8}));

  s.agent->gameObject().SetActive(false);
  s.agent->transform().SetPosition({5, 0.3f, -5});
  s.agent->gameObject().SetActive(true);
  ASSERT_TRUE(s.agent->isOnNavMesh());
  EXPECT_NEAR(s.position().y, 0.0f, 0.15f);
  ASSERT_TRUE(s.agent->SetDestination({5, 0, -9}));
  EXPECT_NEAR(s.agent->remainingDistance(), 4.0f, 0.1f);
  s.world.StepSeconds(2);
  EXPECT_LT(glm::distance(s.position(), vec3(5, 0, -9)), 0.6f);
}

TEST(NavMeshAgent, DisabledItLeavesItsObjectWhereverItIsPut) {
  WallScene s;
  ASSERT_TRUE(s.agent->SetDestination({4, 0, -8}));
  s.agent->SetEnabled(false);
  EXPECT_FALSE(s.agent->isOnNavMesh());
  EXPECT_FALSE(s.agent->SetDestination({0, 0, 5}));
  for (int i = 0; i < 30; ++i) {
    vec3 streamed{-3, 1.5f, -3 - 0.1f * static_cast<float>(i)};
    s.agent->transform().SetPosition(streamed);
    s.world.StepFrames(1);
    ASSERT_EQ(s.position(), streamed);
  }
}

TEST(NavMeshAgent, MovedByTheGameItCarriesOnFromTheNewPlace) {
  WallScene s;
  ASSERT_TRUE(s.agent->SetDestination({-12, 0, -5}));
  s.agent->transform().SetPosition({-12, 0, -10});
  s.world.StepFrames(1);
  EXPECT_NEAR(s.agent->remainingDistance(), 5.0f - s.agent->speed / 60.0f, 0.1f);
}

// Four agents sent to one point, as chasers to a player, crowd round it instead of standing in one another.
TEST(NavMeshAgent, AgentsSentToOnePointKeepTheirRadiiApart) {
  WallScene s;
  std::vector<NavMeshAgent*> agents{s.agent};
  for (int i = 0; i < 3; ++i) {
    auto& other = s.world.CreateObject("Chaser");
    other.transform().SetPosition({-9.0f + 6.0f * static_cast<float>(i), 0, -10});
    agents.push_back(&other.AddComponent<NavMeshAgent>());
  }
  s.world.StepFrames(1);
  const vec3 point{0, 0, -2};
  for (auto* agent : agents) ASSERT_TRUE(agent->SetDestination(point));
  s.world.StepSeconds(8);
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_LT(glm::distance(agents[i]->transform().position(), point), 2.0f) << "agent " << i << " came";
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GE(glm::distance(agents[i]->transform().position(), agents[j]->transform().position()),
                agents[i]->radius + agents[j]->radius - 0.05f)
          << "agents " << i << " and " << j;
  }
}

// Rows of agents that start out of each other's sight walk head on across the open ground, each to the place of
// the one facing it: as they meet they step aside and get through, one alone as well as one in a pack (where the
// others' pushing keeps it a little off its place).
struct Oncoming {
  const char* name;
  int row;      // agents abreast on each side
  float slack;  // how far past its stopping distance one may stand from its place
};

class NavMeshAgentOncoming : public ::testing::TestWithParam<Oncoming> {};

TEST_P(NavMeshAgentOncoming, RowsThatMeetHeadOnPassWithoutTouching) {
  WallScene s;
  const int row = GetParam().row;
  std::vector<NavMeshAgent*> agents{s.agent};
  while (agents.size() < static_cast<size_t>(2 * row))
    agents.push_back(&s.world.CreateObject("Oncoming").AddComponent<NavMeshAgent>());
  std::vector<vec3> goals;
  for (int i = 0; i < 2 * row; ++i) {
    vec3 at{i < row ? -8.0f : 8.0f, 0, -7.5f + 1.2f * static_cast<float>(i % row - (row - 1) / 2)};
    agents[static_cast<size_t>(i)]->transform().SetPosition(at);
    goals.push_back({-at.x, 0, at.z});
  }
  s.world.StepFrames(1);
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
  float closest = 100, needed = 2 * s.agent->radius - 0.05f;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    s.world.StepFrames(1);
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(closest, glm::distance(agents[i]->transform().position(), agents[j]->transform().position()));
  }
  EXPECT_GE(closest, needed);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(glm::distance(agents[i]->transform().position(), goals[i]), agents[i]->stoppingDistance + GetParam().slack)
        << "agent " << i << " got through";
}

INSTANTIATE_TEST_SUITE_P(Rows, NavMeshAgentOncoming,
                         ::testing::Values(Oncoming{"Alone", 1, 0.1f}, Oncoming{"InAPack", 4, 0.5f}),
                         [](const ::testing::TestParamInfo<Oncoming>& c) { return std::string(c.param.name); });

// Two packs of seven, each close enough that every agent in it has the full count of neighbours the crowd keeps,
// walk through one another's way to the other side, each to its place in its pack: none walks into one of the
// other pack, whose agents it had not among its neighbours until they came near, and all get past them (the
// first there stand on their places, so the last may stop short, against them).
struct Pack {
  vec3 from, to;  // the middle agent's
  float speed;
};

struct Crossing {
  const char* name;
  Pack packs[2];
};

class NavMeshAgentPacks : public ::testing::TestWithParam<Crossing> {};

TEST_P(NavMeshAgentPacks, CrossingPacksGetPastEachOtherWithoutWalkingIntoOneAnother) {
  WallScene s;
  std::vector<NavMeshAgent*> agents;
  std::vector<vec3> starts, goals;
  std::vector<int> packOf;
  for (int p = 0; p < 2; ++p) {
    const Pack& pack = GetParam().packs[p];
    for (int k = 0; k < 7; ++k) {
      // The middle one and six round it, a little apart.
      float angle = static_cast<float>(k) * glm::radians(60.0f);
      vec3 offset = k == 0 ? vec3(0) : 1.3f * vec3(std::cos(angle), 0, std::sin(angle));
      agents.push_back(agents.empty() ? s.agent : &s.world.CreateObject("Packed").AddComponent<NavMeshAgent>());
      agents.back()->speed = pack.speed;
      agents.back()->transform().SetPosition(pack.from + offset);
      starts.push_back(pack.from + offset);
      goals.push_back(pack.to + offset);
      packOf.push_back(p);
    }
  }
  s.world.StepFrames(1);
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
  float closest = 100, needed = 2 * s.agent->radius - 0.05f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    s.world.StepFrames(1);
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        if (packOf[i] != packOf[j])
          closest = std::min(closest, glm::distance(agents[i]->transform().position(), agents[j]->transform().position()));
  }
  EXPECT_GE(closest, needed);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(glm::distance(agents[i]->transform().position(), goals[i]), glm::distance(starts[i], goals[i]) / 3)
        << "agent " << i << " got past the others";
}

INSTANTIATE_TEST_SUITE_P(Packs, NavMeshAgentPacks,
                         ::testing::Values(Crossing{"HeadOn", {{{-9, 0, -7.5f}, {9, 0, -7.5f}, 3.5f},
                                                                {{9, 0, -7.5f}, {-9, 0, -7.5f}, 3.5f}}},
                                           Crossing{"Across", {{{-10, 0, -8}, {10, 0, -8}, 3.5f},
                                                               {{2, 0, -14}, {2, 0, -2.5f}, 1.75f}}}),
                         [](const ::testing::TestParamInfo<Crossing>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace platform
