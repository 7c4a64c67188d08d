#pragma once
// A vehicle's health; here its value and the damage that bullets of the enemy side deal to it.

#include "platform/behaviour.h"
#include "platform/value.h"

namespace game {

class VehicleDamage : public platform::Behaviour {
 public:
  float Health = 0;

  static void Describe(platform::TypeInfo<VehicleDamage>& t);
  // Damage by a room player, spread to every copy of the vehicle.
  void ApplyDamage(float damage, platform::PlayerId damager);
};

}  // namespace game
