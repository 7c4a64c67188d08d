#include "platform/navigation/nav_geometry.h"

#include <array>
#include <cmath>
#include <unordered_set>

#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/shape_colliders.h"
#include "platform/world.h"

namespace platform {

namespace {

// Corner i of a unit cube centred on the origin: bit 0 x, bit 1 y, bit 2 z.
vec3 CubeCorner(int i) { return {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}; }

// Two triangles per face, as corner indices.
constexpr std::array<std::array<int, 3>, 12> kCubeTriangles{{
    {0, 2, 3}, {0, 3, 1},  // -z
    {4, 5, 7}, {4, 7, 6},  // +z
    {0, 4, 6}, {0, 6, 2},  // -x
    {1, 3, 7}, {1, 7, 5},  // +x
    {0, 1, 5}, {0, 5, 4},  // -y
    {2, 6, 7}, {2, 7, 3},  // +y
}};

void AddBox(NavGeometry& g, const BoxCollider& box, float maxSlope) {
  const glm::mat4& toWorld = box.transform().localToWorldMatrix();
  std::array<vec3, 8> corners;
  for (int i = 0; i < 8; ++i) corners[i] = vec3(toWorld * vec4(box.center + CubeCorner(i) * box.size, 1));
  for (const auto& t : kCubeTriangles) g.AddTriangle(corners[t[0]], corners[t[1]], corners[t[2]], maxSlope);
}

void AddMesh(NavGeometry& g, const MeshCollider& mesh, float maxSlope) {
  const glm::mat4& toWorld = mesh.transform().localToWorldMatrix();
  const auto& v = mesh.vertices;
  const auto& t = mesh.triangles;
  auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < v.size(); };
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // The physics side reports broken indices; here they are just left out.
    if (!valid(t[i]) || !valid(t[i + 1]) || !valid(t[i + 2])) continue;
    g.AddTriangle(vec3(toWorld * vec4(v[t[i]], 1)), vec3(toWorld * vec4(v[t[i + 1]], 1)),
                  vec3(toWorld * vec4(v[t[i + 2]], 1)), maxSlope);
  }
}

}  // namespace

void NavGeometry::AddTriangle(vec3 a, vec3 b, vec3 c, float maxSlopeDegrees) {
  vec3 normal = glm::cross(b - a, c - a);
  float length = glm::length(normal);
  if (!(length > 1e-12f)) return;
  int base = static_cast<int>(vertices.size() / 3);
  for (vec3 p : {a, b, c}) vertices.insert(vertices.end(), {p.x, p.y, p.z});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  float cosine = std::abs(normal.y) / length;
  walkable.push_back(cosine >= std::cos(maxSlopeDegrees * math::kDeg2Rad) ? 1 : 0);
}

NavGeometry CollectNavGeometry(World& world, float maxSlopeDegrees) {
  NavGeometry g;
  std::unordered_set<const Collider*> seen;  // surfaces may nest
  for (const auto& surface : world.FindObjectsOfType<NavMeshSurface>()) {
    if (!surface->enabled()) continue;
    for (const auto& collider : surface->gameObject().GetComponentsInChildren<Collider>()) {
      if (!collider->isActiveAndEnabled() || collider->isTrigger || collider->attachedRigidbody()) continue;
      if (!seen.insert(collider.get()).second) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(collider.get()))
        AddBox(g, *box, maxSlopeDegrees);
      else if (auto* mesh = dynamic_cast<const MeshCollider*>(collider.get()))
        AddMesh(g, *mesh, maxSlopeDegrees);
    }
  }
  return g;
}

}  // namespace platform
