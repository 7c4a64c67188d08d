#pragma once
// A drivable car or tank, beside its physics (a CarDrivetrain with four wheels, or a TankDrivetrain) and its
// VehicleDamage. The owner of its network view simulates it and streams it; the other copies freeze their
// body and follow the stream. New vehicles stand with their engine off; entering starts it on every
// client. A driven vehicle rams: enemy players and bots take its speed as damage, credited to the driver.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "vehicles/DrivableVehicle.h"

namespace platform::vehicles {
class CarDrivetrain;
class TankDrivetrain;
}  // namespace platform::vehicles

namespace game {

class VehicleBehaviour : public DrivableVehicle {
 public:
  platform::Ref<platform::vehicles::CarDrivetrain> controller;
  platform::Ref<platform::vehicles::TankDrivetrain> tankController;
  float navStoppingDist = 5;      // how close enemy agents come to a player in it
  float gunNavStoppingDist = 40;  // the same for enemies with guns
  std::vector<platform::quat> WheelQuaternions;  // front left, front right, rear left, rear right
  platform::Ref<platform::Transform> turret;     // follows the camera; the vehicle camera's reference
  float MaxAudioVolume = 0.5f;
  bool CanShoot = false;  // the aim ray hit something this frame
  platform::vec3 lastHitPoint{0};
  platform::quat turretRot{1, 0, 0, 0};

  static void Describe(platform::TypeInfo<VehicleBehaviour>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnDestroy() override;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) override;

  // Remote calls, from the client that runs the vehicle.
  void NetStartEngine(const platform::CallInfo& info);
  void NetStopEngine(const platform::CallInfo& info);
  void AddSkidMark(platform::vec3 pos, platform::vec3 normal, float sensitivity, int lastIndex, int groundIndex,
                   std::string wheelName, const platform::CallInfo& info);
  void CrashCollisionSound(const platform::CallInfo& info);

  // The car physics makes every sound of the car through here.
  platform::Ref<platform::AudioSource> NewAudioSource(platform::GameObject& go, const std::string& audioName,
                                                      float minDistance, float maxDistance, float volume,
                                                      platform::Ref<platform::AudioClip> audioClip, bool loop,
                                                      bool playNow, bool destroyAfterFinished) override;
  void SendSkidMark(platform::vehicles::CarWheel& wheel, platform::vec3 position, platform::vec3 normal,
                    float intensity, int lastIndex, int groundIndex) override;
  void SendCrash(platform::GameObject& car, platform::vec3 point) override;

 protected:
  VehicleDetector::CameraMode ChaseMode() const override { return VehicleDetector::CameraMode::VehicleChase; }
  void SetVehicleLayer(int layer) override { SetLayerReprocically(gameObject(), layer); }
  void OnEntered() override;
  platform::vec3 ExitPoint() const override;
  void OnExited() override;
  bool CanFire() const override { return CanShoot; }
  platform::vec3 AimPoint() override { return lastHitPoint; }
  void OnCooldownStart() override;
  float CooldownWait(float cooldown) const override;
  void OnCooldownEnd() override { CanShoot = true; }
  platform::quat ReplayRotation(const platform::Transform& muzzle) const override { return muzzle.rotation(); }

 private:
  void Local();
  void Remote();
  void AimTurret();
  void Ram(platform::GameObject& struck);
  void SerializeCar(platform::net::Stream& stream);
  void SerializeTank(platform::net::Stream& stream);
  platform::Routine ShutEngineOnStartWithDelay();

  platform::vec3 approach_{0};  // the velocity before the last physics step: what a ram strikes with
  platform::RoutineHandle engineShutOff_;
};

}  // namespace game
