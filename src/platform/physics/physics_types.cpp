/*
 * Box arithmetic that counts the faces as inside: ranges 0 to 1 and 1 to 2 meet.
 */
#include "platform/physics/physics_types.h"

namespace platform {

bool Bounds::Contains(glm::vec3 p) const {
  return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
}

glm::vec3 Bounds::ClosestPoint(glm::vec3 p) const { return glm::clamp(p, min, max); }

bool Bounds::Intersects(const Bounds& other) const {
  return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::greaterThanEqual(max, other.min));
}

// Only grows the box; a default one already holds the origin.
void Bounds::Encapsulate(glm::vec3 p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

}  // namespace platform
