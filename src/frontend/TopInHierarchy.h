#pragma once
// Marks the scene's top object, so others can reach it.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class TopInHierarchy : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<TopInHierarchy>> instance;
  void Awake() override { instance = Self<TopInHierarchy>(); }
};

}  // namespace game
