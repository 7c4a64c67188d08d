#pragma once
// The view animation of a regular weapon's model: its clips and the holder's running pose.

#include "platform/behaviour.h"

namespace game {

class WeaponAnimation : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<WeaponAnimation>& t);

  void Fire();
  void Reloading(float reloadTime);
  void takeIn();
  void takeOut();
  void Run();
  void PlayIdle();
  void SetIdlePos();
};

}  // namespace game
