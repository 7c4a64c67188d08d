#include "platform/net/stream_thinning.h"

#include <cmath>

namespace platform::net {

unsigned ThinningDivider(const Focus& receiver, const glm::vec3& view) {
  glm::vec3 toView = view - receiver.at;
  float distance = glm::length(toView);
  if (!std::isfinite(distance)) return 1;
  bool behind = std::sin(receiver.heading) * toView.x + std::cos(receiver.heading) * toView.z < 0.0f;
  // What he may see keeps moving smoothly however far it is.
  if (distance > kNearViewDistance) return behind ? kMostUpdatesSkipped : 2;
  return behind && distance > kCloseBehindDistance ? 2 : 1;
}

}  // namespace platform::net
