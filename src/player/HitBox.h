#pragma once
// One body part of another player's character: a hit there hurts that player with the part's bonus.

#include "platform/behaviour.h"

namespace game {

class PlayerDamage;

class HitBox : public platform::Behaviour {
 public:
  float maxDamage = 0;  // added to every hit on this part
  platform::Ref<PlayerDamage> playerDamage;

  static void Describe(platform::TypeInfo<HitBox>& t);
  // Reached by the message "ApplyDamage" sent upwards from the struck collider.
  void ApplyDamage(float damage);
};

}  // namespace game
