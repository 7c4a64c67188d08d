#pragma once
// The menu camera that slowly orbits a displayed vehicle, easing into its turn and its field of view.

#include "platform/behaviour.h"

namespace game {

class CameraViewMenuCar : public platform::Behaviour {
 public:
  float cameraRotateSpeed = 5;
  platform::Ref<platform::Transform> vehicleRoot;
  float x = 0;  // the turn this frame, degrees

  static void Describe(platform::TypeInfo<CameraViewMenuCar>& t);
  void Update() override;
};

}  // namespace game
