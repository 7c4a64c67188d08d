/*
 * Tests a ray against the bounding boxes of spawn barrier colliders, as a cheap question to ask
 * before a real ray cast. A box can be met where its collider is not, so a yes only means that the
 * cast is needed.
 */
#include "vehicles/BarrierAhead.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/physics/collider.h"
#include "platform/world.h"
#include "player/SpawnProtection.h"

namespace game {

bool RayMeetsBounds(platform::vec3 origin, platform::vec3 direction, const platform::Bounds& box) {
  constexpr float kSlack = 0.01f;
  // Starting enter at 0 rules out boxes behind the origin, whose leave turns negative.
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float low = box.min[i] - kSlack, high = box.max[i] + kSlack;
    // A ray parallel to this pair of planes never crosses them, and dividing by zero could give
    // NaN; it only has to lie between them.
    if (direction[i] == 0) {
      if (origin[i] < low || origin[i] > high) return false;
      continue;
    }
    // From origin 0 with direction 2, a box from 4 to 6 gives about 2 and 3. The ray meets the box
    // only if the spans of the three axes overlap.
    float a = (low - origin[i]) / direction[i], b = (high - origin[i]) / direction[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}

bool BarrierMayBeAhead(platform::World& world, platform::vec3 origin, platform::vec3 direction) {
  for (const auto& barrier : world.FindObjectsOfType<SpawnProtection>(true))
    for (const auto& collider : barrier->gameObject().GetComponents<platform::Collider>())
      if (RayMeetsBounds(origin, direction, collider->bounds())) return true;
  return false;
}

}  // namespace game
