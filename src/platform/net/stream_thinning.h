#pragma once
// How much of a moving thing's stream a player needs: all of it near him and in front of him, half of what is
// farther in front of him, and less of what is behind him. Thinning skips only updates that are not whole, and at most two in three, so a change
// (which travels in three updates running) still reaches him and whole updates mend the rest.

#include <glm/glm.hpp>

namespace platform::net {

// Where a receiving player is and which way he looks, along the ground.
struct Focus {
  glm::vec3 at{0.0f};
  float heading = 0.0f;  // radians about the vertical; forward is (sin, 0, cos)
  bool operator==(const Focus&) const = default;
};

inline constexpr float kNearViewDistance = 15.0f;
// Behind a player but this close, a thing still gets every update: he hears it and turns to it.
inline constexpr float kCloseBehindDistance = 5.0f;
inline constexpr unsigned kMostUpdatesSkipped = 3;

// One update in how many of a thinned view at `view` the receiver with this focus gets.
unsigned ThinningDivider(const Focus& receiver, const glm::vec3& view);

}  // namespace platform::net
