#pragma once
// A sphere cast a script asks every frame, as a character asks whether there is room over its head.
// Asked again the same way, it keeps its answer while every collider in the volume it sweeps stands as it
// stood; a character standing still does not cast again every frame.

#include <optional>

#include "platform/math.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/standing_collider.h"

namespace platform {

class PhysicsWorld;

class RepeatedSphereCast {
 public:
  // Whether PhysicsWorld::SphereCast, asked the same way, hits anything.
  bool Hits(PhysicsWorld& physics, vec3 origin, float radius, vec3 direction, float maxDistance,
            LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore);

 private:
  struct Ask {
    vec3 origin{0};
    float radius = 0;
    vec3 direction{0};
    float maxDistance = 0;
    LayerMask mask = 0;
    TriggerQuery triggers = TriggerQuery::Ignore;
    friend bool operator==(const Ask&, const Ask&) = default;
  };

  std::optional<Ask> last_;
  bool hit_ = false;
  bool watched_ = false;  // what stood in the swept box when the last ask was cast
  vec3 boundsMin_{0}, boundsMax_{0};
  StandingColliders standing_, now_;
};

}  // namespace platform
