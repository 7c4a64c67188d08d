#include "net/ViewFrustum.h"

namespace game::ViewFrustum {

Planes Of(const platform::Camera& camera) {
  const glm::mat4 m = camera.projectionMatrix() * camera.viewMatrix();
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // Clip space keeps -w <= x, y, z <= w: each side is the last row plus or minus another.
  return {{row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)}};
}

bool Contains(const Planes& view, const platform::Bounds& box) {
  for (const glm::vec4& plane : view.sides) {
    // The box's corner furthest along the plane's normal; when even that one is behind, the whole box is.
    glm::vec3 corner{plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                     plane.z >= 0 ? box.max.z : box.min.z};
    if (glm::dot(glm::vec3(plane), corner) + plane.w < 0) return false;
  }
  return true;
}

bool Contains(const platform::Camera& camera, const platform::Bounds& box) { return Contains(Of(camera), box); }

}  // namespace game::ViewFrustum
