#pragma once
// A collider as it stands in the broadphase. A box looked at twice that holds the same list both times
// holds nothing that has moved, appeared, gone, been rebuilt or changed shape in between, so a query
// confined to that box would meet what it met before.

#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct StandingCollider {
  const void* object = nullptr;
  int proxy = 0;  // a collider rebuilt or put back into the world gets a new one
  const void* shape = nullptr;
  glm::mat3 basis{1};
  glm::vec3 origin{0};
  glm::vec3 boundsMin{0}, boundsMax{0};
  friend bool operator==(const StandingCollider&, const StandingCollider&) = default;
};

using StandingColliders = std::vector<StandingCollider>;

}  // namespace platform
