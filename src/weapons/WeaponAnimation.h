#pragma once
// The view animation of a regular weapon; here only what the sprint rule calls.

#include "platform/behaviour.h"

namespace game {

class WeaponAnimation : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<WeaponAnimation>& t);

  void Run();
  void PlayIdle();
  void SetIdlePos();
};

}  // namespace game
