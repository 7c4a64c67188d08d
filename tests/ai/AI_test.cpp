// Offline enemies on the offline test map: wandering, noticing the player, the chase round a wall, melee
// blows and the armed enemies' bursts, driven frame by frame with the player placed or walking.

#include <cmath>
#include <set>
#include <string>

#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/shape_colliders.h"
#include "singleplayer/offline_map.h"
#include "weapons/Bullet.h"

namespace game::testing {
namespace {

using platform::vec3;

// The long wall of the map: x from -8 to 8 at z 10, half a unit thick, three high.
constexpr float kWallHalfLength = 8;
constexpr float kWallZ = 10;
constexpr float kWallHalfThickness = 0.25f;

class Enemies : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    LoadMap();
  }
  bool Chasing(const AI& enemy) { return enemy.state == AI::States::Attack && enemy.objectToAttack.get() == &Player(); }
};

TEST_F(Enemies, WanderTheMapUntilThePlayerIsInsideTheirRadiusWithAClearLine) {
  AI& walker = Enemy("Zombies/Walker", {20, 0, -20});
  PlaceAt({-5, 0.1f, -20});  // 25 away, past the walker's radius of 15
  vec3 start = walker.transform().position();
  world.StepSeconds(6);
  EXPECT_EQ(walker.state, AI::States::Idle);
  EXPECT_GT(platform::math::Distance(walker.transform().position(), start), 1.0f) << "it wanders";
  EXPECT_TRUE(walker.agent->isOnNavMesh());
  EXPECT_EQ(TimesPlayed(walker.aggroSound->name()), 0);

  PlaceAt(walker.transform().position() + vec3(10, 0.1f, 0));
  EXPECT_TRUE(StepUntil([&] { return Chasing(walker); }, 0.5f));
  EXPECT_EQ(TimesPlayed(walker.aggroSound->name()), 1) << "a patrolling enemy cries when it notices";
}

TEST_F(Enemies, DoNotNoticeThePlayerBehindAWall) {
  AI& walker = Enemy("Zombies/Walker", {0, 0, 16});
  walker.distanceToNextPatrolPoint = 0;  // stands where it is
  PlaceAt({0, 0.1f, 4});                 // 12 away, inside the radius, with the wall between
  world.StepSeconds(2);
  EXPECT_EQ(walker.state, AI::States::Idle);

  PlaceAt({11, 0.1f, 10});  // round the wall's end, as far away
  EXPECT_TRUE(StepUntil([&] { return Chasing(walker); }, 0.5f));
}

TEST_F(Enemies, ChaseThePlayerRoundTheWallAndStrikeInMelee) {
  AI& runner = Enemy("Zombies/Runner", {12, 0, 22});
  PlaceAt({12, 0.1f, 14});
  ASSERT_TRUE(StepUntil([&] { return Chasing(runner); }, 0.5f));
  PlaceAt({0, 0.1f, 0});  // the player slips behind the wall

  bool crossedWall = false;
  bool reached = StepUntil(
      [&] {
        vec3 p = runner.transform().position();
        if (std::abs(p.z - kWallZ) < kWallHalfThickness && std::abs(p.x) < kWallHalfLength) crossedWall = true;
        return Health().hp < 100;
      },
      15);
  EXPECT_TRUE(reached) << "it comes round and strikes";
  EXPECT_FALSE(crossedWall);
  EXPECT_EQ(Health().hp, 100 - runner.damage);
  EXPECT_EQ(TimesPlayed("ZombieBite"), 1) << "the blow's sound";
  EXPECT_LE(platform::math::Distance(runner.transform().position(), Player().transform().position()),
            runner.agent->stoppingDistance + 0.1f);
}

TEST_F(Enemies, AMeleeBlowLandsAtTheMomentOfTheClipPlayedUnlessThePlayerGetsAway) {
  AI& walker = Enemy("Zombies/Walker", {0, 0, -8});
  PlaceAt({0, 0.1f, -6.6f});
  std::set<std::string> drawn;
  for (int blow = 0; blow < 5; ++blow) {
    SCOPED_TRACE(blow);
    ASSERT_TRUE(StepUntil([&] { return walker.isAttacking; }, 3));
    float started = world.time().time();
    const std::string& clip = walker.GetClip("Attack")->animationClip.name;
    drawn.insert(clip);
    EXPECT_TRUE(walker.animation->IsPlaying(clip));
    float hitAt = clip == "swipe" ? 0.45f : 0.6f;
    EXPECT_FLOAT_EQ(walker.secondsToDoAttack, hitAt);
    int before = Health().hp;
    ASSERT_TRUE(StepUntil([&] { return Health().hp < before; }, 1));
    EXPECT_NEAR(world.time().time() - started, hitAt, 1.5f / 60);
    ASSERT_TRUE(StepUntil([&] { return !walker.isAttacking; }, 2));
  }
  EXPECT_EQ(drawn.size(), 2u) << "either attack clip can be drawn";

  ASSERT_TRUE(StepUntil([&] { return walker.isAttacking; }, 3));
  int before = Health().hp;
  PlaceAt({6, 0.1f, -3});  // out of reach before the blow
  world.StepSeconds(0.7f);
  EXPECT_EQ(Health().hp, before);
  EXPECT_FALSE(walker.isAttacking) << "the blow is called off";
}

TEST_F(Enemies, AnArmedEnemyFiresBurstsFromItsStoppingDistanceOnlyWhileItsLineOfFireIsClear) {
  AI& rifleman = Enemy("Humans/Rifleman", {20, 0, 26});
  PlaceAt({20, 0.1f, 2});
  ASSERT_TRUE(StepUntil([&] { return rifleman.isAttacking; }, 10));
  EXPECT_NEAR(platform::math::Distance(rifleman.transform().position(), Player().transform().position()),
              rifleman.agent->stoppingDistance, 0.2f);
  world.StepSeconds(0.5f);
  EXPECT_EQ(TimesPlayed("SMGFire"), rifleman.bulletsPerSpree) << "one burst";
  world.StepSeconds(0.5f);
  EXPECT_LT(Health().hp, 100);
  EXPECT_EQ((100 - Health().hp) % 10, 0) << "each bullet that strikes takes 10";

  // A crate dropped into the line of fire: once the burst has reloaded, no more shots.
  vec3 between = (rifleman.transform().position() + Player().transform().position()) * 0.5f;
  auto& crate = world.CreateObject("Crate");
  crate.transform().SetPosition(between + vec3(0, 1, 0));
  crate.AddComponent<platform::BoxCollider>().size = vec3(4, 3, 0.5f);
  crate.transform().SetRotation(rifleman.transform().rotation());
  ASSERT_TRUE(StepUntil([&] { return !rifleman.isAttacking; }, 5));
  int shots = TimesPlayed("SMGFire");
  vec3 standing = rifleman.transform().position();
  world.StepSeconds(5);
  EXPECT_EQ(TimesPlayed("SMGFire"), shots);
  EXPECT_LT(platform::math::Distance(rifleman.transform().position(), standing), 0.01f) << "it holds its ground";

  world.Destroy(crate);
  EXPECT_TRUE(StepUntil([&] { return TimesPlayed("SMGFire") > shots; }, 1));
}

class EnemiesOnTheMap : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    WithoutEnemies();
    LoadMatch("SpEmpire");
  }
};

TEST_F(EnemiesOnTheMap, AMeleeEnemyDoesNotSwingAtAPlayerOutOfItsReachAndStrikesOnceHeIsInIt) {
  struct Case {
    const char* name;
    bool walkableTop;  // the crate's top a part of the mesh of its own, which the ground does not reach
  };
  for (const Case& c : {Case{"on a crate", false}, Case{"on a crate with a walkable top", true}}) {
    SCOPED_TRACE(c.name);
    auto& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({0, 1.5f, -10});
    crate.transform().SetLocalScale({3, 3, 3});
    crate.AddComponent<platform::BoxCollider>();
    if (c.walkableTop) {
      crate.AddComponent<platform::NavMeshSurface>();
      world.system<platform::NavigationWorld>().Build();
    }
    PlaceAt({0, 3.1f, -10});
    AI& walker = Enemy("Zombies/Walker", {10, 0, -10});
    ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 1)) << "it notices the player";
    int swings = 0;
    int bites = TimesPlayed("ZombieBite");
    for (int frame = 0; frame < 8 * 60; ++frame) {
      world.StepFrames(1);
      swings += walker.isAttacking;
    }
    EXPECT_EQ(swings, 0);
    EXPECT_EQ(TimesPlayed("ZombieBite"), bites) << "no blow at the air";

    PlaceAt({0, 0.1f, -12.5f});  // down beside the crate
    EXPECT_TRUE(StepUntil([&] { return Health().hp < 100; }, 15)) << "it comes round and the blow lands";
    Health().hp = 100;
    world.Destroy(walker.gameObject());
    world.Destroy(crate);
    world.StepFrames(1);
  }
}

// The angle in degrees between an enemy's facing and the way to a point; along the ground only, or not.
float DegreesOff(const AI& enemy, vec3 point, bool level) {
  vec3 to = point - enemy.transform().position();
  vec3 forward = enemy.transform().forward();
  if (level) to.y = forward.y = 0;
  return platform::math::Angle(forward, to);
}

TEST_F(EnemiesOnTheMap, AnEnemyEndsEachFrameTurnedItsWayAndAnArmedOneLookingStraightAtItsTarget) {
  // The walker starts facing away along +z with the player off to its side.
  PlaceAt({0, 0.1f, -12.5f});
  AI& walker = Enemy("Zombies/Walker", {10, 0, -10});
  ASSERT_GT(DegreesOff(walker, Player().transform().position(), true), 60);
  ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 1)) << "it notices the player";
  auto wayOff = [&] { return DegreesOff(walker, walker.agent->steeringTarget(), true); };
  EXPECT_TRUE(StepUntil([&] { return wayOff() < 3; }, 1)) << "it turns the way it walks, to the player";
  for (int frame = 0; frame < 3 * 60; ++frame) {
    world.StepFrames(1);
    ASSERT_LT(wayOff(), 3) << "frame " << frame;
  }
  world.Destroy(walker.gameObject());

  // Up on a crate, the player is looked at, not merely turned to, by the rifleman lining up its shot.
  auto& crate = world.CreateObject("Crate");
  crate.transform().SetPosition({0, 1.5f, -10});
  crate.transform().SetLocalScale({3, 3, 3});
  crate.AddComponent<platform::BoxCollider>();
  PlaceAt({0, 3.1f, -10});
  AI& rifleman = Enemy("Humans/Rifleman", {15, 0, -10});
  auto linedUp = [&] { return DegreesOff(rifleman, Player().transform().position(), false) < 0.5f; };
  ASSERT_TRUE(StepUntil(linedUp, 10));
  EXPECT_GT(rifleman.transform().forward().y, 0.1f) << "it looks up at him";
  for (int frame = 0; frame < 30; ++frame) {
    world.StepFrames(1);
    ASSERT_TRUE(linedUp()) << "frame " << frame << ": the look has the last word over the turn";
  }
}

}  // namespace
}  // namespace game::testing
