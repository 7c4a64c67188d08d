#pragma once
// Closest-point geometry used by colliders.

#include <glm/glm.hpp>

namespace platform::shape_math {

glm::vec3 ClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);

}  // namespace platform::shape_math
