#pragma once
// How the ground under a wheel behaves, by the tag of the collider the wheel stands on.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/type_registry.h"

namespace platform {

class Collider;

namespace vehicles {

struct GroundMaterial {
  std::string tag = "Untagged";
  float grip = 1;              // times the tyre's own grip
  float slip = 2;              // metres per second of slide beyond which the wheel skids
  bool skidMarks = true;       // sliding wheels mark it
  Color smokeColor{0.8f, 0.8f, 0.8f, 0.6f};

  static void Describe(TypeInfo<GroundMaterial>& t);
};

// The index of the material whose tag the collider's object carries; 0 when none does or there is no collider.
int GroundIndex(const std::vector<GroundMaterial>& materials, const Collider* ground);

}  // namespace vehicles
}  // namespace platform
