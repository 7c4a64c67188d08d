#pragma once
// A thrown or launched grenade.

#include "platform/behaviour.h"

namespace game {

class Projectile : public platform::Behaviour {
 public:
  bool isRemote = true;  // false only on the thrower's own copy, which alone harms

  static void Describe(platform::TypeInfo<Projectile>& t);
};

}  // namespace game
