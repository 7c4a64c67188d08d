// Enemies on a shipped offline map walk round what stands between them and the player: a building,
// and a buy station, which no navigation surface carries but which is static level geometry all the same.

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

class EnemyRoutes : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    WithoutEnemies();
    LoadMatch("SpEmpire");
  }

  bool Blocked(platform::vec3 a, platform::vec3 b) {
    auto hit = world.system<platform::PhysicsWorld>().Linecast(a + platform::vec3(0, 1, 0), b + platform::vec3(0, 1, 0));
    return hit && hit->collider && !hit->collider->gameObject().CompareTag("Player");
  }
};

TEST_F(EnemyRoutes, AnEnemyChasingThePlayerWalksRoundWhatStandsBetweenThem) {
  struct Case {
    const char* name;
    platform::vec3 seen;    // where the enemy first sees the player
    platform::vec3 hidden;  // where the player then stands, out of its straight way
    platform::vec3 enemy;
    const char* obstacle;
  };
  for (const Case& c : {Case{"a buy station", {1, 0, -10}, {-5, 0, -11}, {-5, 0, -5.5}, "Health Station"},
                        Case{"the town hall", {-10, 0, 12}, {-20, 0, 12}, {-10, 0, 20}, "Town Hall"}}) {
    SCOPED_TRACE(c.name);
    PlaceAt(c.seen);
    Health().hp = 100;
    AI& walker = Enemy("Zombies/Walker", c.enemy);
    ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 3)) << "it notices the player";
    PlaceAt(c.hidden);
    ASSERT_TRUE(Blocked(walker.transform().position(), c.hidden)) << "the straight way is open";
    auto obstacle = world.Find(c.obstacle);
    ASSERT_TRUE(obstacle);
    auto solid = obstacle->GetComponent<platform::Collider>();
    bool through = false;
    EXPECT_TRUE(StepUntil([&] {
      platform::vec3 waist = walker.transform().position() + platform::vec3(0, 1, 0);
      through = through || platform::math::Distance(solid->ClosestPoint(waist), waist) < 1e-3f;
      return Health().hp < 100;
    }, 30)) << "it never reached the player; it stands at " << walker.transform().position().x << ", "
            << walker.transform().position().z;
    EXPECT_FALSE(through) << "it walked through it";
    world.Destroy(walker.gameObject());
    world.StepFrames(1);
  }
}

}  // namespace
}  // namespace game::testing
