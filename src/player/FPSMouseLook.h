#pragma once
// Turns the look axes into yaw of the body and pitch of the camera, with the weapons' recoil.

#include "platform/behaviour.h"
#include "weapons/WeaponManager.h"

namespace game {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class FPSMouseLook : public platform::Behaviour {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivity = 4;
  float aimSensitivity = 2;
  float sensitivityX = 15;
  float sensitivityY = 15;
  float minimumY = -80;
  float maximumY = 80;
  float rotationY = 0;
  float rotationX = 0;
  platform::Ref<WeaponManager> weapManager;
  platform::Ref<WeaponScript> weapScript;
  float currentSensitivity = 0;

  static void Describe(platform::TypeInfo<FPSMouseLook>& t);

  void Awake() override;
  void Update() override;
  // Degrees added to the pitch; the next look step clamps it again.
  void Recoil(float amount) { rotationY += amount; }
};

}  // namespace game
