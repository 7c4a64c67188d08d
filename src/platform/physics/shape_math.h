#pragma once
// Closest-point and ray geometry used by colliders.

#include <optional>

#include <glm/glm.hpp>

namespace platform::shape_math {

glm::vec3 ClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);

// Where a ray from `o` along the unit `d` enters a solid within `maxDistance`, with the surface's outward
// normal there; none when it misses or starts inside.
struct RayEntry {
  float distance;
  glm::vec3 normal;
};
std::optional<RayEntry> RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 center, float radius, float maxDistance);
// The box is centred on the origin along the axes.
std::optional<RayEntry> RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 halfExtents, float maxDistance);
// The capsule runs between the centres of its caps, `a` and `b`.
std::optional<RayEntry> RayCapsule(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, float radius, float maxDistance);

}  // namespace platform::shape_math
