#pragma once
// A bullet, shotgun pellet or knife strike.

#include "platform/behaviour.h"

namespace game {

class Bullet : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> shooter;  // the firing player's root
  bool doDamage = false;                        // only the firer's own copy harms

  static void Describe(platform::TypeInfo<Bullet>& t);
};

}  // namespace game
