#pragma once
// On a vehicle: the side's base barrier ahead of it lets the vehicle through when it is the vehicle's own
// side's, and stops it otherwise. The barrier stays as set, for everyone, until a vehicle faces it again.

#include "platform/behaviour.h"

namespace game {

class VehicleCollisionLayerControl : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<VehicleCollisionLayerControl>& t);
  void Update() override;
};

}  // namespace game
