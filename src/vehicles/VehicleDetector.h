#pragma once
// The local player's interaction ray and vehicle camera, on the camera holder (the object that carries the
// first-person camera). On foot it casts a short ray ahead that finds buy stations, collectibles, vehicles
// and vehicle shops, shows their prompt and acts on E, entering vehicles (taking over one another client
// owns). In a vehicle it places the holder behind the vehicle at the vehicle's offsets, turns it with the
// look axes within limits and zooms while aiming. The vehicles set the mode, the current vehicle and the
// offsets when the player enters and leaves.

#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/world_local.h"

namespace platform {
class CharacterController;
class Collider;
struct RaycastHit;
}  // namespace platform

namespace game {

class CameraBob;
class DrivableVehicle;
class FPSMouseLook;
class WeaponManager;

class VehicleDetector : public platform::Behaviour {
 public:
  enum class CameraMode { FPS = 0, VehicleChase = 1, HelicopterChase = 2 };

  static inline platform::WorldLocal<platform::Ref<VehicleDetector>> instance;

  platform::vec3 OriginalPos{0};
  platform::Ref<CameraBob> camBob;
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<WeaponManager> wepManager;
  platform::Ref<FPSMouseLook> mouseLook;  // the holder's own, off while seated
  float originalFoV = 60;
  float maxInteractDistance = 4;
  std::vector<platform::Ref<platform::GameObject>> ObjectsToDisableWhenUsingVehicle;
  CameraMode mode = CameraMode::FPS;
  platform::Ref<platform::Transform> CurrentVehicle;
  int CurrentAim = 0;
  float TimeSinceExittedVehicle = 0;
  float VehicleForwardOffset = 0, VehicleHorizontalOffset = 0, VehicleVerticalOffset = 0;
  float AltVehicleForwardOffset = 0, AltVehicleHorizontalOffset = 0, AltVehicleVerticalOffset = 0;
  float x = 0, y = 0;  // the vehicle camera's pitch and yaw, degrees

  static void Describe(platform::TypeInfo<VehicleDetector>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  // Seats the player one second after asking for the vehicle's ownership.
  platform::Routine EnterAfterTransfer(platform::Ref<platform::GameObject> Vehicle);

 private:
  enum class Offer { None, Refused, Offered };

  void VehicleCamera();
  void OnFoot();
  bool ObjectTests(platform::GameObject& hit);
  void PickUp(platform::GameObject& collectible);
  Offer VehicleTests(platform::GameObject& hit);
  void ShopTest(platform::GameObject& hit);
  void EnterDirectly(DrivableVehicle& vehicle);
  // The entry's end on this client: no mouse look, seated on every client, the driver recorded here.
  void Seat(DrivableVehicle& vehicle);
  void Prompt(const char* text) const;
  bool PressedE() const;
  platform::GameObject& LocalPlayer() const;
};

}  // namespace game
