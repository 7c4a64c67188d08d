#pragma once
// The view animation of a scoped weapon; here only what the sprint rule calls.

#include "platform/behaviour.h"

namespace game {

class SniperAnimation : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<SniperAnimation>& t);

  void Run();
  void PlayIdle();
  void SetIdlePos();
};

}  // namespace game
