#pragma once
// Whether a vehicle's ray could meet a spawn barrier at all: cheap enough to ask every frame, so that the ray
// through the whole world is cast only when its answer can matter.

#include "platform/math.h"
#include "platform/physics/physics_types.h"

namespace platform {
class World;
}

namespace game {

// Whether the endless ray from `origin` along `direction` starts in `box` or meets it; a graze within a
// centimetre counts, so that rounding never misses what the physics would hit.
bool RayMeetsBounds(platform::vec3 origin, platform::vec3 direction, const platform::Bounds& box);

// Whether the ray meets the bounds of any collider of a spawn barrier: when it does not, it cannot hit one.
bool BarrierMayBeAhead(platform::World& world, platform::vec3 origin, platform::vec3 direction);

}  // namespace game
