#include "net/ViewFrustum.h"

namespace game::ViewFrustum {

bool Contains(const platform::Camera& camera, const platform::Bounds& box) {
  const glm::mat4 m = camera.projectionMatrix() * camera.viewMatrix();
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // Clip space keeps -w <= x, y, z <= w: each side is the last row plus or minus another.
  const glm::vec4 planes[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (const glm::vec4& plane : planes) {
    // The box's corner furthest along the plane's normal; when even that one is behind, the whole box is.
    glm::vec3 corner{plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                     plane.z >= 0 ? box.max.z : box.min.z};
    if (glm::dot(glm::vec3(plane), corner) + plane.w < 0) return false;
  }
  return true;
}

}  // namespace game::ViewFrustum
