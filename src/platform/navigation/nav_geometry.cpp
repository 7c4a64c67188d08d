/*
 * Turns the scene's static box and mesh colliders into one world-space triangle list with a
 * walkable flag per triangle. Collection takes two passes: colliders under enabled surfaces come
 * first, and their x-z bounds then decide which other static solids join. Both passes use the same
 * eligibility test and end in AddTriangle, which keeps the vertex, index and flag arrays in step.
 */
#include "platform/navigation/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/shape_colliders.h"
#include "platform/physics/terrain_collider.h"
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
  // Size and centre are applied in the box's local space, before the matrix, so rotation and scale
  // of the object act on them too.
  for (int i = 0; i < 8; ++i) corners[i] = vec3(toWorld * vec4(box.center.get() + CubeCorner(i) * box.size.get(), 1));
  for (const auto& t : kCubeTriangles) g.AddTriangle(corners[t[0]], corners[t[1]], corners[t[2]], maxSlope);
}

void AddMesh(NavGeometry& g, const MeshCollider& mesh, float maxSlope) {
  const glm::mat4& toWorld = mesh.transform().localToWorldMatrix();
  const auto& v = mesh.vertices;
  const auto& t = mesh.triangles;
  auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < v.size(); };
  // A trailing incomplete triple is dropped: seven indices give triangles at 0 and 3, and the loop
  // ends at 6.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // The physics side reports broken indices; here they are just left out.
    if (!valid(t[i]) || !valid(t[i + 1]) || !valid(t[i + 2])) continue;
    g.AddTriangle(vec3(toWorld * vec4(v[t[i]], 1)), vec3(toWorld * vec4(v[t[i + 1]], 1)),
                  vec3(toWorld * vec4(v[t[i + 2]], 1)), maxSlope);
  }
}

bool IsStaticSolid(const Collider& collider) { return collider.isActiveAndEnabled() && ShapesNavMesh(collider); }

void AddCollider(NavGeometry& g, const Collider& collider, float maxSlope) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
    AddBox(g, *box, maxSlope);
  else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
    AddMesh(g, *mesh, maxSlope);
}

struct XZBounds {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  // Touching edges count as overlap, and height plays no part.
  bool Overlaps(const XZBounds& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
};

// Needs at least one vertex, since the first one seeds the bounds; callers test empty()
// beforehand.
XZBounds BoundsOf(const NavGeometry& g) {
  XZBounds b{g.vertices[0], g.vertices[0], g.vertices[2], g.vertices[2]};
  for (size_t i = 0; i + 2 < g.vertices.size(); i += 3) {
    b.minX = std::min(b.minX, g.vertices[i]);
    b.maxX = std::max(b.maxX, g.vertices[i]);
    b.minZ = std::min(b.minZ, g.vertices[i + 2]);
    b.maxZ = std::max(b.maxZ, g.vertices[i + 2]);
  }
  return b;
}

}  // namespace

bool ShapesNavMesh(const Collider& collider) {
  if (collider.isTrigger || collider.attachedRigidbody()) return false;
  if (!dynamic_cast<const BoxCollider*>(&collider) && !dynamic_cast<const MeshCollider*>(&collider)) return false;
  // The walk goes up to the root, so a collider on a child of a character or agent is refused as
  // well.
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    const GameObject& owner = t->gameObject();
    if (owner.GetComponent<CharacterController>() || owner.GetComponent<NavMeshAgent>()) return false;
  }
  return true;
}

void NavGeometry::AddTriangle(vec3 a, vec3 b, vec3 c, float maxSlopeDegrees) {
  vec3 normal = glm::cross(b - a, c - a);
  float length = glm::length(normal);
  // The length is twice the triangle's area. Slivers are dropped before the division below, and
  // the negated test also drops NaN.
  if (!(length > 1e-12f)) return;
  int base = static_cast<int>(vertices.size() / 3);
  for (vec3 p : {a, b, c}) vertices.insert(vertices.end(), {p.x, p.y, p.z});
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  // This is the cosine of the tilt from level. With a limit of 45 degrees (0.707), a 30 degree
  // ramp gives 0.866 and passes, while a wall gives 0.
  float cosine = std::abs(normal.y) / length;
  walkable.push_back(cosine >= std::cos(maxSlopeDegrees * math::kDeg2Rad) ? 1 : 0);
}

NavGeometry CollectNavGeometry(World& world, float maxSlopeDegrees) {
  NavGeometry g;
  std::unordered_set<const Collider*> seen;  // surfaces may nest
  for (const auto& surface : world.FindObjectsOfType<NavMeshSurface>()) {
    if (!surface->enabled()) continue;
    for (const auto& collider : surface->gameObject().GetComponentsInChildren<Collider>()) {
      if (!seen.insert(collider.get()).second || !IsStaticSolid(*collider)) continue;
      AddCollider(g, *collider, maxSlopeDegrees);
    }
  }
  // Without floors there is nothing to stand on, and BoundsOf would have no first vertex to read.
  if (g.empty()) return g;
  // Every other static solid standing on or over those floors (stations, props, barriers, ramps) shapes
  // the mesh too, so agents walk around it. A terrain is ground, and counts only under a surface.
  XZBounds floors = BoundsOf(g);
  for (const auto& collider : world.FindObjectsOfType<Collider>()) {
    if (seen.contains(collider.get()) || !IsStaticSolid(*collider) || dynamic_cast<const TerrainCollider*>(collider.get()))
      continue;
    NavGeometry piece;
    AddCollider(piece, *collider, maxSlopeDegrees);
    // The floor bounds are not widened by what is added, so the outcome does not depend on the
    // order of the colliders.
    if (!piece.empty() && floors.Overlaps(BoundsOf(piece))) g.Append(piece);
  }
  return g;
}

void NavGeometry::Append(const NavGeometry& other) {
  // Taken before the insert, because the other's indices start from its own zero: with 6 vertices
  // here, its triangle 0, 1, 2 becomes 6, 7, 8.
  int base = static_cast<int>(vertices.size() / 3);
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int index : other.triangles) triangles.push_back(base + index);
  walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
}

}  // namespace platform
