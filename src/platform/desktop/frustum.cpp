#include "platform/desktop/frustum.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace platform::desktop {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix added to and taken from the last one give the clip planes.
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  for (int i = 0; i < 3; ++i) {
    planes_[i * 2] = row[3] + row[i];
    planes_[i * 2 + 1] = row[3] - row[i];
  }
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Sees(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

Sphere ViewSlice(const Camera& camera, float distance) {
  // Along the view axis the slice runs from n to f; its far corners lie k * f off the axis.
  float n = camera.nearClipPlane, f = std::max(distance, n + 0.01f);
  float t = std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad);
  float k2 = t * t * (1 + camera.aspect() * camera.aspect());
  // The centre on the axis equally far from a near and a far corner, but no further out than the far plane.
  float z = std::min(f, 0.5f * (f + n) * (1 + k2));
  float radius = std::sqrt((f - z) * (f - z) + k2 * f * f);
  return {camera.transform().position() + camera.transform().forward() * z, radius};
}

}  // namespace platform::desktop
