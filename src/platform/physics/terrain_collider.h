#pragma once
// Makes the terrain on the same object solid: its height grid as a static
// triangle mesh, two triangles per cell, facing up. Being a mesh collider, it
// is walkable level geometry for navigation under a NavMeshSurface too.

#include "platform/physics/shape_colliders.h"

namespace platform {

class TerrainCollider : public MeshCollider {
 public:
  static void Describe(TypeInfo<TerrainCollider>& t);
  void Awake() override;
};

}  // namespace platform
