#pragma once
// The on-foot interaction ray and the vehicle camera; here the camera mode that
// tells the player's weapons whether the player drives, and the vehicle the player sits in.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class VehicleDetector : public platform::Behaviour {
 public:
  enum class CameraMode { FPS = 0, VehicleChase = 1, HelicopterChase = 2 };

  static inline platform::WorldLocal<platform::Ref<VehicleDetector>> instance;

  CameraMode mode = CameraMode::FPS;
  platform::Ref<platform::Transform> CurrentVehicle;  // none on foot

  static void Describe(platform::TypeInfo<VehicleDetector>& t);
  void Awake() override;
};

}  // namespace game
