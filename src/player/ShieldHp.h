#pragma once
// A destructible shield: its hits travel to every client, and it falls when its health is gone.

#include "platform/behaviour.h"

namespace game {

class ShieldHp : public platform::Behaviour {
 public:
  int hp = 100;

  static void Describe(platform::TypeInfo<ShieldHp>& t);
  // Sent through the network view of the shield's root, which carries this component.
  void DoDamage(int damage);
  void _DoDamage(int damage);
};

}  // namespace game
