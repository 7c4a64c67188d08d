#pragma once
// Removes its own object a while after it starts (impact effects, shells).

#include "platform/behaviour.h"

namespace game {

class DestroyAfterTQ : public platform::Behaviour {
 public:
  float destroyAfter = 15;

  static void Describe(platform::TypeInfo<DestroyAfterTQ>& t);
  void Start() override;
};

}  // namespace game
