#pragma once
// The player's settings; here only the live look sensitivity the look components read.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class Settings : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Settings>> instance;

  float Sensitivity = 1.5f;

  static void Describe(platform::TypeInfo<Settings>& t);
  void Awake() override;
};

}  // namespace game
