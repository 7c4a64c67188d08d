#pragma once
// Whether a body already faces a way as near as the eye can tell (within about a twentieth of a degree):
// turning it then would change nothing seen, yet would move its bones and colliders.

#include <cmath>

#include "platform/math.h"

namespace game {

inline bool FacesAlready(platform::quat now, platform::quat look) {
  constexpr float kFacing = 0.9999999f;  // the cosine of half that turn
  return std::abs(glm::dot(now, look)) > kFacing;
}

}  // namespace game
