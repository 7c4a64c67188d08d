#pragma once
// Carries a kinematic platform back and forth between two points at a steady speed, in the fixed step.

#include "platform/behaviour.h"

namespace game {

class PlatformShuttle : public platform::Behaviour {
 public:
  platform::vec3 from{0};
  platform::vec3 to{0};
  float speed = 2;

  static void Describe(platform::TypeInfo<PlatformShuttle>& t);

  void FixedUpdate() override;

 private:
  float travelled_ = 0;
};

}  // namespace game
