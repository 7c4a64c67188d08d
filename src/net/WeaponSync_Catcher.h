#pragma once
// Reports every shot of the local first-person weapon to the player's replication.

#include "platform/behaviour.h"

namespace game {

class WeaponSync_Catcher : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<WeaponSync_Catcher>& t);

  void Fire();
};

}  // namespace game
