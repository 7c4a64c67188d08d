#include <random>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/shipped_hills.h"

namespace platform {
namespace {

// Spheres on, in and over the shipped hills, as the crouch check's sphere sits at a player's feet: each
// touches the hills exactly when it reaches their surface, by the triangles' own closest points.
TEST(MeshOverlap, ASphereTouchesTheShippedHillsExactlyWhenItReachesTheirSurface) {
  TestWorld world;
  const TerrainCollider* hills = testing::PlaceShippedHills(world);
  ASSERT_TRUE(hills);
  const Collider& collider = *hills;
  PhysicsWorld& physics = world.system<PhysicsWorld>();

  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-100, 100), above(-0.6f, 2.0f);
  int touching = 0, apart = 0;
  for (float radius : {0.1f, 0.4f, 1.0f}) {
    for (int i = 0; i < 400; ++i) {
      vec3 top(across(random), 50, across(random));
      auto ground = physics.Raycast(top, {0, -1, 0}, 100);
      ASSERT_TRUE(ground);
      vec3 center = ground->point + vec3(0, above(random) * radius, 0);
      float distance = glm::distance(collider.ClosestPoint(center), center);
      if (std::abs(distance - radius) < 2e-3f) continue;  // a hair from the surface either way
      bool expected = distance < radius;
      bool found = false;
      for (const auto& c : physics.OverlapSphere(center, radius)) found |= c.get() == &collider;
      EXPECT_EQ(found, expected) << "radius " << radius << " at " << center.x << ", " << center.y << ", "
                                 << center.z << ", " << distance << " from the surface";
      (expected ? touching : apart)++;
    }
  }
  EXPECT_GT(touching, 300);
  EXPECT_GT(apart, 300);
}

}  // namespace
}  // namespace platform
