#include "platform/physics/repeated_cast.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace platform {

namespace {

// Beyond this a swept box holds too much of the map to be worth watching.
constexpr float kWatchedReach = 100;
// Room round the swept sphere's box, wider than the broadphase's own margins.
constexpr float kWatchPad = 0.05f;

}  // namespace

bool RepeatedSphereCast::Hits(PhysicsWorld& physics, vec3 origin, float radius, vec3 direction, float maxDistance,
                              LayerMask mask, TriggerQuery triggers) {
  physics.SyncTransforms();
  const PhysicsScene& scene = physics.scene();
  const Ask ask{origin, radius, direction, maxDistance, mask, triggers};
  const QueryFilter filter{mask, triggers == TriggerQuery::Collide, nullptr};
  bool repeated = last_ && *last_ == ask;
  if (repeated && watched_) {
    scene.StandingIn(boundsMin_, boundsMax_, filter, now_);
    if (now_ == standing_) return hit_;
    // The same box, as the cast below finds it.
    hit_ = scene.SphereCast(origin, radius, direction, maxDistance, mask, triggers).has_value();
    standing_.swap(now_);
    return hit_;
  }
  hit_ = scene.SphereCast(origin, radius, direction, maxDistance, mask, triggers).has_value();
  last_ = ask;
  // Only an ask that repeats is watched: one that changes every frame would never be answered from it.
  float length = glm::length(direction);
  watched_ = repeated && length > 1e-8f && maxDistance >= 0 && maxDistance <= kWatchedReach;
  if (watched_) {
    vec3 end = origin + direction / length * maxDistance;
    vec3 reach(std::max(radius, 0.0f) + kWatchPad);
    boundsMin_ = glm::min(origin, end) - reach;
    boundsMax_ = glm::max(origin, end) + reach;
    scene.StandingIn(boundsMin_, boundsMax_, filter, standing_);
  }
  return hit_;
}

}  // namespace platform
