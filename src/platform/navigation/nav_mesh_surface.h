#pragma once
// Marks level geometry for the navigation mesh: every solid box and mesh collider on this object or below it,
// and not moved by a rigidbody, is built into the mesh when the scene loads, together with every other static
// solid (no body, character or agent moves it) that stands within those floors' reach.

#include "platform/behaviour.h"
#include "platform/type_registry.h"

namespace platform {

class NavMeshSurface : public Behaviour {
 public:
  static void Describe(TypeInfo<NavMeshSurface>& t);
  void Awake() override;
};

}  // namespace platform
