#pragma once
// A seeded random source; each world has its own, so runs repeat.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/math.h"

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // [lo, hi) for integers; lo when hi <= lo.
  int Range(int lo, int hi);
  // [lo, hi] for floats.
  float Range(float lo, float hi);
  float Value() { return Range(0.0f, 1.0f); }
  vec3 InsideUnitSphere();
  vec3 OnUnitSphere();

  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
