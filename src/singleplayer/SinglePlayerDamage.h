#pragma once
// The offline health of the player (and of a drivable vehicle); here what the bullets call and mark.

#include "platform/behaviour.h"

namespace game {

class SinglePlayerDamage : public platform::Behaviour {
 public:
  int hp = 100;
  float fadeValueC = 0;  // hit marker for the player's hits on enemies

  static void Describe(platform::TypeInfo<SinglePlayerDamage>& t);
  void DoDamage(int dmg);
};

}  // namespace game
