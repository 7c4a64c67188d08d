#pragma once
// Spins the reload indicator: one degree about its forward axis every frame.

#include "platform/behaviour.h"

namespace game {

class ReloadingSpriteBehaviour : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<ReloadingSpriteBehaviour>& t);
  void Update() override;
};

}  // namespace game
