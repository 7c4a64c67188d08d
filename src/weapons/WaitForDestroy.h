#pragma once
// Removes a leftover after a delay; here only what the ragdoll switches off offline.

#include "platform/behaviour.h"

namespace game {

class WaitForDestroy : public platform::Behaviour {
 public:
  float lifeTime = 2;  // seconds

  static void Describe(platform::TypeInfo<WaitForDestroy>& t);
};

}  // namespace game
