#pragma once
// The health of a player character; here only the fall damage the motor hands over.

#include "platform/behaviour.h"

namespace game {

class PlayerDamage : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<PlayerDamage>& t);

  virtual void ApplyFallDamage(float damage);
};

}  // namespace game
