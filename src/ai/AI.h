#pragma once
// The offline enemy agent; here its health and what killing it pays.

#include "platform/behaviour.h"

namespace game {

class AI : public platform::Behaviour {
 public:
  int health = 0;  // set on the template
  int HeadshotReward = 130;  // money for a killing headshot
  int KillReward = 100;      // money for a kill

  static void Describe(platform::TypeInfo<AI>& t);
  void ApplyDamage(int dmg);
  // The hit reaction after a hit that did not kill; it comes with the agent's brain.
  void React();
};

}  // namespace game
