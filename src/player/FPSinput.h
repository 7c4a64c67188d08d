#pragma once
// Turns the move axes and keys into the motor's inputs and decides when the player may sprint.

#include "platform/behaviour.h"
#include "player/FPScontroller.h"
#include "weapons/WeaponManager.h"

namespace game {

class FPSinput : public platform::Behaviour {
 public:
  platform::Ref<FPScontroller> motor;
  platform::Ref<WeaponManager> wm;
  float timeHoldWForRun = 1;
  bool wIsDown = false;
  float timeWDown = 0;
  bool once = true;
  bool aimNextFrame = false;
  int framesPast = 0;

  static void Describe(platform::TypeInfo<FPSinput>& t);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Whether the weapon's view animation is playing any of the clips the sprint waits for.
  static bool SprintBlockedByAnimation(const WeaponScript& weapon);
};

}  // namespace game
