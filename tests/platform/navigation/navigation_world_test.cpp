/*
 * Loads small navigation scenes and checks where sampled points land, how far agents must walk and
 * when changed geometry alters the mesh. Most tests start from a WallScene and compare
 * SamplePosition and the agent's remainingDistance with that scene's known sizes. New colliders
 * take effect in one test through an explicit Build and in another through a stepped frame. The
 * rest load scenes that give no mesh, where queries must come back empty and agents must stay put.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "nav_test_util.h"
#include "platform/physics/shape_colliders.h"

namespace platform {
namespace {

using testing::WallScene;

// A patrol point as enemies choose one: a random direction times the radius, then the mesh within 1.
TEST(NavigationWorld, RandomPointsSampledNearTheFloorLandOnTheWalkableFloor) {
  WallScene s;
  const vec3 centre{0, 0, -5};
  const float radius = 8;
  int landed = 0;
  for (int i = 0; i < 300; ++i) {
    vec3 wanted = centre + s.world.random().OnUnitSphere() * radius;
    auto point = s.nav().SamplePosition(wanted, 1);
    // The floor is at y = 0 and the search reaches 1, so from more than 1.1 above or below there
    // is nothing to find; the extra 0.1 is slack. Nearer points may still miss, for example beside
    // the wall, and those are skipped.
    if (std::abs(wanted.y) > 1.1f) {
      EXPECT_FALSE(point) << "sampled " << wanted.x << ", " << wanted.y << ", " << wanted.z;
      continue;
    }
    if (!point) continue;
    ++landed;
    EXPECT_LE(glm::distance(*point, wanted), 1.0f + 1e-4f);
    EXPECT_NEAR(point->y, 0.0f, 0.15f);
    bool besideWall = std::abs(point->x) < testing::kWallHalfLength + 0.45f &&
                      std::abs(point->z) < testing::kWallHalfThickness + 0.45f;
    EXPECT_FALSE(besideWall) << "inside the wall's margin at " << point->x << ", " << point->z;
    EXPECT_TRUE(s.agent->SetDestination(*point));
  }
  // Keeps the loop from passing with nothing checked. Directions spread evenly over a sphere put
  // about one point in eight within 1 of the floor, some 37 of 300.
  EXPECT_GT(landed, 20);
}

TEST(NavigationWorld, OnlySolidCollidersThatNoBodyMovesShapeTheMesh) {
  WallScene s;
  // The trigger at x = -9 and the crate on a body at x = 9 both lie across this line.
  s.agent->transform().SetPosition({-12, 0, -5});
  ASSERT_TRUE(s.agent->SetDestination({12, 0, -5}));
  // The straight line from x = -12 to x = 12 is 24 long, so a detour round either object would
  // show as a longer path.
  EXPECT_NEAR(s.agent->remainingDistance(), 24.0f, 0.1f);
  // The wall and the pen do count: no mesh on or in them.
  EXPECT_FALSE(s.nav().SamplePosition({0, 2, 0}, 0.5f));
  EXPECT_FALSE(s.nav().SamplePosition({11, 2, 13}, 0.5f));
}

TEST(NavigationWorld, BuildOnRequestTakesInNewWallsAndKeepsAgentsHeadingForTheirDestinations) {
  WallScene s;
  s.agent->transform().SetPosition({-12, 0, -5});
  ASSERT_TRUE(s.agent->SetDestination({12, 0, -5}));
  float straight = s.agent->remainingDistance();

  GameObject& wall = s.world.CreateObject("New Wall");
  wall.transform().SetParent(&s.world.Find("Level")->transform());
  wall.transform().SetPosition({0, 1, -5});
  // The wall spans z from -10 to 0 and meets the old one, so the shortest way is round its far
  // end: two legs of at least 13, or 26 against 24 straight.
  wall.transform().SetLocalScale({0.4f, 2, 10});
  wall.AddComponent<BoxCollider>();
  ASSERT_TRUE(s.nav().Build());

  ASSERT_TRUE(s.agent->isOnNavMesh());
  EXPECT_GT(s.agent->remainingDistance(), straight + 2);
  // SetDestination is not called again, so arriving shows that the rebuild kept the destination.
  s.world.StepSeconds(12);
  EXPECT_LT(glm::distance(s.position(), vec3(12, 0, -5)), 0.6f);
}

// A crate dropped after the map loaded takes the floor under it away, even for a point asked about just before.
TEST(NavigationWorld, APointAskedAgainAfterACrateCoveredItIsAnsweredFromTheNewFloor) {
  WallScene s;
  s.agent->SetEnabled(false);  // nothing else asks in between
  const vec3 point{-10, 0, -10};
  ASSERT_TRUE(s.nav().SamplePosition(point, 0.5f));
  GameObject& crate = s.world.CreateObject("Crate");
  crate.transform().SetPosition(point + vec3(0, 1, 0));
  crate.transform().SetLocalScale({3, 2, 3});
  crate.AddComponent<BoxCollider>();
  // No Build here: one frame has to be enough for the new collider to count. The crate fills 1.5
  // to each side of the point and 2 up, beyond the 0.5 searched.
  s.world.StepFrames(1);
  EXPECT_FALSE(s.nav().SamplePosition(point, 0.5f));
  auto onTop = s.nav().SamplePosition(point + vec3(0, 2, 0), 0.5f);
  ASSERT_TRUE(onTop);
  EXPECT_NEAR(onTop->y, 2.0f, 0.2f);
}

class NavigationWorldWithoutWalkableGeometry : public ::testing::TestWithParam<const char*> {};

TEST_P(NavigationWorldWithoutWalkableGeometry, SaysSoOnceAndItsAgentsStay) {
  TestWorld world;
  ASSERT_TRUE(world.Load(GetParam()));
  EXPECT_EQ(world.log().Count("has no walkable geometry"), 1);
  auto& agent = world.Find<NavMeshAgent>();
  vec3 start = agent.transform().position();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_FALSE(world.system<NavigationWorld>().SamplePosition(start, 1));

  // A second agent on the same empty scene must not log the message again.
  world.Instantiate(agent.gameObject());
  world.StepSeconds(1);
  EXPECT_EQ(agent.transform().position(), start);
  EXPECT_EQ(world.log().Count("has no walkable geometry"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, NavigationWorldWithoutWalkableGeometry,
                         ::testing::Values("tests/navigation/no_surface", "tests/navigation/nothing_walkable"));

TEST(NavigationWorld, AnotherSceneReplacesTheMesh) {
  WallScene s;
  ASSERT_TRUE(s.nav().hasMesh());
  ASSERT_TRUE(s.world.Load("tests/navigation/no_surface"));
  EXPECT_FALSE(s.nav().hasMesh());
  // The wall scene has floor here, so an answer could only come from the mesh that was replaced.
  EXPECT_FALSE(s.nav().SamplePosition({0, 0, -5}, 1));
}

}  // namespace
}  // namespace platform
