#pragma once
// The health of every copy of a player character in a room; here the fall damage the motor hands over and
// what the bullets read and call.

#include "platform/behaviour.h"

namespace game {

class PlayerDamage : public platform::Behaviour {
 public:
  float hp = 100;
  float currentHp = 100;  // hp, on creation
  float fadeValueC = 0;   // hit marker for the local player's hits on bots

  static void Describe(platform::TypeInfo<PlayerDamage>& t);
  void Awake() override;

  virtual void ApplyFallDamage(float damage);
  // Damage by a bot, spread to every copy.
  void ICEDoDamage(float damage);
  // Damage by the local player, spread to every copy.
  void TotalDamage(float damage);
};

}  // namespace game
