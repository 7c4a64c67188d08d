/*
 * Copies the height grid of the Terrain on the same object into a triangle mesh, then lets
 * MeshCollider::Awake go on from those lists, so they are filled before that call.
 */
#include "platform/physics/terrain_collider.h"

#include "platform/field_codec.h"
#include "platform/log.h"
#include "platform/terrain.h"
#include "platform/world.h"

namespace platform {

void TerrainCollider::Describe(TypeInfo<TerrainCollider>& t) { t.field("isTrigger", &TerrainCollider::isTrigger); }
PLATFORM_COMPONENT(TerrainCollider);

void TerrainCollider::Awake() {
  vertices.clear();
  triangles.clear();
  if (auto terrain = GetComponent<Terrain>()) {
    int nx = terrain->gridX(), nz = terrain->gridZ();
    for (int z = 0; z < nz; ++z)
      for (int x = 0; x < nx; ++x) vertices.push_back(terrain->GridPoint(x, z));
    for (int z = 0; z + 1 < nz; ++z)
      for (int x = 0; x + 1 < nx; ++x) {
        // With nx = 4, the cell x = 1, z = 2 has corners 9, 10, 13, 14 and triangles 9 13 10 and
        // 10 13 14.
        int a = z * nx + x, b = a + 1, c = a + nx, d = c + 1;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
      }
  } else {
    world().log().Error("TerrainCollider on '" + gameObject().name() + "' has no Terrain beside it");
  }
  MeshCollider::Awake();
}

}  // namespace platform
