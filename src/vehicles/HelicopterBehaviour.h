#pragma once
// The drivable helicopter, beside its HelicopterFlightModel (with a main and a tail RotorSpinner and a
// FlightKeyPanel) and its VehicleDamage. As with cars, the owner of its network view flies it and every
// other copy follows the stream; a helicopter left on the ground is frozen in place by its owner, one left
// in the air falls. Its own audio source is the engine's sound.

#include <vector>

#include "platform/assets.h"
#include "vehicles/DrivableVehicle.h"

namespace platform {
class AudioSource;
namespace vehicles {
class HelicopterFlightModel;
}
}  // namespace platform

namespace game {

class HelicopterBehaviour : public DrivableVehicle {
 public:
  platform::Ref<platform::vehicles::HelicopterFlightModel> controller;
  std::vector<platform::Ref<platform::AudioClip>> HitClips;
  platform::vec3 lastMousePos{0};  // the weapons' aim point
  platform::Ref<platform::Transform> CameraReference;  // follows the camera's heading

  static void Describe(platform::TypeInfo<HelicopterBehaviour>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) override;

  // Whether the helicopter stands on something.
  bool Grounded() const;

 protected:
  VehicleDetector::CameraMode ChaseMode() const override { return VehicleDetector::CameraMode::HelicopterChase; }
  void SetVehicleLayer(int layer) override { gameObject().SetLayer(layer); }
  void OnEntered() override;
  platform::vec3 ExitPoint() const override;
  void OnExited() override;
  platform::vec3 AimPoint() override;
  bool ShootingWhileHeld() const override { return true; }
  platform::quat ReplayRotation(const platform::Transform& muzzle) const override;

 private:
  void Local();
  void Remote();
  platform::Ref<platform::AudioSource> OwnSound() const;
};

}  // namespace game
