#pragma once
// Follows the scene's enabler object: while it is inactive (the match is paused) the player's
// control, weapons and look are off.

#include "platform/behaviour.h"
#include "player/FPSMouseLook.h"
#include "player/FPScontroller.h"
#include "weapons/WeaponManager.h"

namespace game {

class EnableHelper : public platform::Behaviour {
 public:
  platform::Ref<FPScontroller> fpsController;
  platform::Ref<WeaponManager> weaponManager;
  platform::Ref<FPSMouseLook> mouseLook1;
  platform::Ref<FPSMouseLook> mouseLook2;
  platform::Ref<platform::GameObject> enablerReferenceObject;

  static void Describe(platform::TypeInfo<EnableHelper>& t);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
