/*
 * Draws numbers and points from the one engine, so each call moves the sequence on for later ones.
 */
#include "platform/random.h"

#include <cmath>

namespace platform {

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(engine_);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  // Closed interval: draw on [lo, hi] by stepping past hi.
  return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(engine_);
}

vec3 Random::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2.0f * math::kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly instead of
// crowding the centre.
vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace platform
