#pragma once
// The view animation of a scoped weapon's model, whose reload is a clip in three parts.

#include "platform/behaviour.h"

namespace game {

class SniperAnimation : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<SniperAnimation>& t);

  void Fire();
  void Reloading(float reloadTime);
  void takeIn();
  void takeOut();
  void Run();
  void PlayIdle();
  void SetIdlePos();
};

}  // namespace game
