#pragma once
// The wall scene that navigation tests walk in: 30 by 30 ground with its top at y = 0, a wall along x from
// -6 to 6 at z = 0, a closed pen around (11, 0, 11), a ledge 3 up at (-10, 3.1, 10) and an agent at (0, 0, -5).

#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/test_world.h"

namespace platform::testing {

inline constexpr float kWallHalfLength = 6.0f;
inline constexpr float kWallHalfThickness = 0.2f;

struct WallScene {
  TestWorld world;
  NavMeshAgent* agent = nullptr;

  WallScene() {
    EXPECT_TRUE(world.Load("tests/navigation/wall"));
    agent = &world.Find<NavMeshAgent>();
  }
  vec3 position() const { return agent->transform().position(); }
  NavigationWorld& nav() { return world.system<NavigationWorld>(); }
};

}  // namespace platform::testing
