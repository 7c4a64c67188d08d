#pragma once
// The triangles the navigation mesh is built from: the floors under the scene's NavMeshSurfaces and every
// static solid standing on them.

#include <vector>

#include "platform/math.h"

namespace platform {

class Collider;
class World;

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex, world space
  std::vector<int> triangles;   // three vertex indices per triangle
  // Per triangle: whether its slope lets an agent stand on it. Either winding counts, so a floor
  // modelled facing down is still a floor.
  std::vector<unsigned char> walkable;

  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool empty() const { return triangles.empty(); }
  void AddTriangle(vec3 a, vec3 b, vec3 c, float maxSlopeDegrees);
  void Append(const NavGeometry& other);
};

NavGeometry CollectNavGeometry(World& world, float maxSlopeDegrees);
// Whether the collider, while in play, is level geometry: a solid box or mesh moved neither by a body nor with
// a character or an agent.
bool ShapesNavMesh(const Collider& collider);

}  // namespace platform
