#pragma once
// A rotor that turns about its local `axis` at `speed` degrees per second while the vehicle above it is
// driven.

#include "platform/behaviour.h"
#include "platform/type_registry.h"
#include "platform/vehicles/vehicle_hooks.h"

namespace platform::vehicles {

class RotorSpinner : public Behaviour {
 public:
  float speed = 0;
  vec3 axis{0, 1, 0};
  float angle = 0;  // degrees, 0..360

  static void Describe(TypeInfo<RotorSpinner>& t);
  void Awake() override;
  void Update() override;

 private:
  HooksRef hooks_;
  quat rest_{1, 0, 0, 0};
};

}  // namespace platform::vehicles
