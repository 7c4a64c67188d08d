#pragma once
// The six planes of a view, for leaving out what lies wholly outside it.

#include <array>

#include <glm/glm.hpp>

namespace platform {
class Camera;
}

namespace platform::desktop {

struct Sphere {
  glm::vec3 centre;
  float radius;
};

// The smallest sphere round the part of the camera's view from its near plane out to `distance`.
Sphere ViewSlice(const Camera& camera, float distance);

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one of the planes.
  bool Sees(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace platform::desktop
