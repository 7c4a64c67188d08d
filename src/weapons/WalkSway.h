#pragma once
// Swings the weapon holder in a figure-of-eight while the player moves.

#include "platform/behaviour.h"

namespace game {

class WalkSway : public platform::Behaviour {
 public:
  float bobbingAmount = 0.1f;  // rewritten every frame by the weapon's aim

  static void Describe(platform::TypeInfo<WalkSway>& t);
};

}  // namespace game
