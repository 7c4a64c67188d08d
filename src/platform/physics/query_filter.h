#pragma once
// Which colliders a query or a controller's sweep sees.

#include <functional>

#include "platform/physics/physics_types.h"

namespace platform {

struct QueryFilter {
  LayerMask mask = kDefaultQueryMask;
  bool triggers = false;
  const PhysicsCollider* self = nullptr;  // never seen, and the colliders it ignores with it
  const std::function<bool(const PhysicsCollider&)>* counts = nullptr;  // what else the asker looks through

  bool Accepts(const PhysicsCollider& c) const;
};

}  // namespace platform
