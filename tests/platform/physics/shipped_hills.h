#pragma once
// The shipped hills terrain, placed in a test world as a map places it.

#include "platform/physics/terrain_collider.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform::testing {

// The hills' collider, awake after a frame; none when the template is missing.
inline const TerrainCollider* PlaceShippedHills(TestWorld& world) {
  world.MakeCurrent();
  auto hills = world.resources().LoadContent<Template>("templates/terrain/Hills");
  if (!hills) return nullptr;
  GameObject& terrain = world.Instantiate(*hills);
  world.StepFrames(1);
  return terrain.GetComponentInChildren<TerrainCollider>().get();
}

}  // namespace platform::testing
