// Telling, before a vehicle's endless ray is cast, whether it could meet a spawn barrier at all.

#include <gtest/gtest.h>

#include <random>

#include "platform/physics/physics_world.h"
#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"
#include "player/SpawnProtection.h"
#include "vehicles/BarrierAhead.h"

namespace game {
namespace {

using platform::vec3;

// Holds the quick question asked before a vehicle's ray against what the physics itself answers.
// One test throws random shapes and rays at RayMeetsBounds and compares each answer with a real
// Raycast, while the other lays out a small fixed scene and asks BarrierMayBeAhead about
// hand-picked rays. Both build their objects through Place in a world that is made current in the
// constructor, before anything is created in it. A wrong yes only costs a cast, but a wrong no
// would lose a hit, so the random test fails on the second kind alone.
class BarrierAheadTest : public ::testing::Test {
 protected:
  BarrierAheadTest() { world.MakeCurrent(); }
  platform::GameObject& Place(const char* name, vec3 at, vec3 degrees) {
    auto& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetRotation(platform::math::Euler(degrees));
    return o;
  }
  // The range has no end and triggers count as well, so an empty result means that nothing at all
  // lies along the ray.
  std::optional<platform::RaycastHit> Ray(vec3 from, vec3 along) {
    return world.system<platform::PhysicsWorld>().Raycast(from, along, platform::kInfiniteDistance,
                                                          platform::kDefaultQueryMask, platform::TriggerQuery::Collide);
  }
  platform::TestWorld world;
};

// Whatever the shape and its turn, a ray the physics finds hitting a collider always meets its bounds; the test
// fails at once on a ray the check would have let go unseen.
TEST_F(BarrierAheadTest, EveryRayThatHitsAColliderMeetsItsBounds) {
  // The fixed seed gives the same 3000 cases on every run of a build, so the case number in a
  // failure message can be replayed.
  std::mt19937 random(20261220);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 8), angle(-180, 180);
  const vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  int hits = 0, skipped = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool turned = i % 3 != 0;
    auto& o = Place("Shape", vec3(unit(random), unit(random), unit(random)) * 20.0f,
                    turned ? vec3(angle(random), angle(random), angle(random)) : vec3(0));
    platform::Collider* shape = nullptr;
    switch (i % 3) {
      case 0: {
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.size = vec3(size(random), size(random), size(random));
        shape = &box;
        break;
      }
      case 1: {
        auto& ball = o.AddComponent<platform::SphereCollider>();
        // Halved so that a ball is 0.1 to 8 across, the same spread as a box's sides.
        ball.radius = size(random) / 2;
        shape = &ball;
        break;
      }
      default: {
        auto& capsule = o.AddComponent<platform::CapsuleCollider>();
        capsule.radius = size(random) / 4;
        capsule.height = size(random);
        shape = &capsule;
      }
    }
    // Aimed near the shape, so that the rays graze, hit and miss it in about equal numbers.
    const vec3 aim = o.transform().position() + vec3(unit(random), unit(random), unit(random)) * 4.0f;
    vec3 from = o.transform().position() + vec3(unit(random), unit(random), unit(random)) * 12.0f;
    vec3 along = glm::normalize(aim - from);
    // Every fifth ray runs exactly along an axis, so two parts of its direction are zero, an edge
    // case that random directions hardly ever give. Case 35, for example, takes 35 / 5 % 6 = 1,
    // which is straight up.
    if (i % 5 == 0) {
      along = axes[i / 5 % 6];
      from = aim - along * 12.0f;
    }
    const bool hit = Ray(from, along).has_value();
    const bool meets = RayMeetsBounds(from, along, shape->bounds());
    // Meeting the bounds without a hit is allowed, since the box round a ball or capsule has empty
    // corners.
    ASSERT_TRUE(meets || !hit) << "case " << i << " from " << from.x << " " << from.y << " " << from.z << " along "
                               << along.x << " " << along.y << " " << along.z;
    hits += hit;
    skipped += !meets;
    // Removed at once, so that the next ray can only hit its own shape.
    world.DestroyImmediate(o);
  }
  EXPECT_GT(hits, 500) << "enough rays hit to have tested something";
  EXPECT_GT(skipped, 500) << "most rays that miss are told apart cheaply";
}

TEST_F(BarrierAheadTest, OnlyTheBarriersCollidersCount) {
  auto& barrier = Place("Barrier", {10, 1, 0}, vec3(0));
  // Centred at (10, 1, 0), the box reaches from -0.5 to 2.5 in height and from -3 to 3 in z. The
  // ray at height 3 therefore passes half a metre above it, and the one starting at z = 2 begins
  // inside.
  barrier.AddComponent<platform::BoxCollider>().size = vec3(1, 3, 6);
  barrier.AddComponent<SpawnProtection>();
  auto& post = Place("Post", {0, 1, 10}, vec3(0));
  // The post has a collider but no SpawnProtection of its own, and hanging under a barrier must
  // not make it count as one.
  post.transform().SetParent(&barrier.transform());
  post.AddComponent<platform::BoxCollider>();
  Place("Wall", {-10, 1, 0}, vec3(0)).AddComponent<platform::BoxCollider>().size = vec3(1, 3, 6);
  struct Case {
    const char* what;
    vec3 from, along;
    bool mayMeet;
  };
  for (const Case& c : {Case{"towards the barrier", {0, 1, 0}, {1, 0, 0}, true},
                        Case{"starting inside it", {10, 1, 2}, {0, 0, 1}, true},
                        Case{"towards a plain wall", {0, 1, 0}, {-1, 0, 0}, false},
                        Case{"towards a child of the barrier without one", {0, 1, 0}, {0, 0, 1}, false},
                        Case{"over the barrier", {0, 3, 0}, {1, 0, 0}, false}})
    EXPECT_EQ(BarrierMayBeAhead(world, c.from, c.along), c.mayMeet) << c.what;
}

}  // namespace
}  // namespace game
