#pragma once
// Which colliders a query or a controller's sweep sees.

#include "platform/physics/physics_types.h"

namespace platform {

struct QueryFilter {
  LayerMask mask = kDefaultQueryMask;
  bool triggers = false;
  const PhysicsCollider* self = nullptr;  // never seen, and the colliders it ignores with it

  bool Accepts(const PhysicsCollider& c) const;
};

}  // namespace platform
