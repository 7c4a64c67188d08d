#pragma once
// A kill volume: a player or vehicle that touches it dies.

#include "platform/behaviour.h"

namespace game {

class KillPlayerIfTouch : public platform::Behaviour {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game
