#pragma once
// What cars, tanks and the helicopter share: one seat, entered and left through the local player's
// detector; the client that owns the vehicle's network view simulates it (the driver always owns it) and
// every other copy follows its stream; the vehicle destroys itself after a time left undriven once it has
// been entered. The vehicle packages ask these components whether the vehicle is driven.

#include <optional>
#include <string>
#include <vector>

#include "net/RoomProtocol.h"
#include "platform/behaviour.h"
#include "platform/net/network_view.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/vehicle_hooks.h"
#include "vehicles/VehicleDetector.h"
#include "vehicles/VehicleKind.h"
#include "vehicles/VehicleWeaponSet.h"

namespace platform {
class Rigidbody;
}

namespace game {

class VehicleSpawn;

class DrivableVehicle : public platform::Behaviour,
                        public platform::vehicles::VehicleHooks,
                        public platform::net::StreamObserver {
 public:
  static constexpr int kDrivenLayer = platform::kIgnoreRaycastLayer;  // rays pass through a driven vehicle

  platform::Ref<platform::Rigidbody> r;
  bool IsBeingDriven = false;
  platform::Ref<platform::GameObject> PlayerInside;  // the driver, on the driver's own client only
  std::string teamName;
  platform::Ref<VehicleSpawn> origin;  // the spawner that made it, on the master's copy
  VehicleKind kind;
  std::vector<VehicleWeaponSet> Weapons;  // at least one
  int CurrentWeapon = 0;                  // the selected weapon, streamed
  bool IsShooting = false;                // streamed: the other copies replay the volleys of local weapons
  float timer = 0;                        // towards the next volley, for every weapon
  platform::Ref<platform::AudioClip> ReloadClip;
  float EnterTimer = 0;
  float timeWithoutPlayerInside = 0;
  bool PlayerEnteredAtLeastOneTime = false;
  float CameraForwardOffset = 0, CameraHorizontalOffset = 0, CameraVerticalOffset = 0;
  float AltCameraForwardOffset = 0, AltCameraHorizontalOffset = 0, AltCameraVerticalOffset = 0;
  platform::ui::Sprite CrossHair;
  platform::vec3 remotePos{0};
  platform::vec3 remoteVel{0};
  platform::quat remoteRot{1, 0, 0, 0};

  void Awake() override;

  // Seats the local player: the detector's mode, vehicle and camera offsets, the HUD.
  void EnterVehicle();
  // The driver leaves to the vehicle's side; on a client that does not own the vehicle only its layers
  // change back.
  void ExitVehicle();
  void ForceExitVehicle();

  // Remote calls, from the client that runs the vehicle.
  void StopAudios(const platform::CallInfo& info);
  void NotifyExitVehicle(const platform::CallInfo& info);

  bool IsDriven() const override { return IsBeingDriven; }
  // The selected weapon; none while a peer's stream names one the vehicle does not have.
  VehicleWeaponSet* CurWeapon() {
    return CurrentWeapon >= 0 && CurrentWeapon < static_cast<int>(Weapons.size()) ? &Weapons[CurrentWeapon] : nullptr;
  }
  bool OwnedHere() const;
  platform::Ref<platform::net::NetworkView> view() const;

  // Sets a layer on an object and, depth first, on all its descendants.
  static void SetLayerReprocically(platform::GameObject& origin, int layer);

 protected:
  template <class T>
  static void DescribeShared(platform::TypeInfo<T>& t);

  virtual VehicleDetector::CameraMode ChaseMode() const = 0;
  virtual void SetVehicleLayer(int layer) = 0;
  virtual void OnEntered() = 0;
  // Where the character controller stands after leaving.
  virtual platform::vec3 ExitPoint() const = 0;
  virtual void OnExited() = 0;

  // Takes the first weapon and becomes its kind's actor; false (with an error line) without weapons.
  bool StartShared();
  // The driver's frame: the entry timer, the cursor, and the exit key. True when the driver left.
  bool DriverStep();
  // Undriven time since the first entry, never reset; past the limit the vehicle destroys itself.
  void CountInactivity(float limitSeconds);
  // Whether a remote call comes from the client that runs the vehicle now.
  bool FromController(const platform::CallInfo& info) const;
  // The weapons' aim: from just above the main camera along its view, without limit.
  std::optional<platform::RaycastHit> CastAimRay() const;
  // The driver's weapons this frame: selection, cooldown and volleys.
  void DriverWeapons();
  // A copy that follows the stream replays the volleys of the driver's local weapons, harmless.
  void ReplayWeapons();
  // What differs between the families: whether the aim allows a shot, the aim point while firing, whether
  // holding the trigger alone streams the firing flag, and what the start and end of a cooldown add.
  virtual bool CanFire() const { return true; }
  virtual platform::vec3 AimPoint() = 0;
  virtual bool ShootingWhileHeld() const { return false; }
  virtual void OnCooldownStart() {}
  virtual float CooldownWait(float cooldown) const { return cooldown; }
  virtual void OnCooldownEnd() {}
  virtual platform::quat ReplayRotation(const platform::Transform& muzzle) const = 0;
  // Switches the selected weapon's muzzle flashes off now, with the pending flash that would do it later.
  void EndMuzzleFlash();

  // The state stream's first four values: driven, position, velocity, rotation.
  bool SerializeMotion(platform::net::Stream& stream);

  // A remote call to every copy; a vehicle without a network view calls itself.
  template <class... A>
  void Call(const protocol::Rpc<A...>& rpc, const A&... args) {
    if (auto v = view())
      rpc.Send(*v, args...);
    else
      gameObject().SendMessage(rpc.name, platform::MakeArgs(args...), platform::SendMessageOptions::DontRequireReceiver);
  }

 private:
  void Exit(bool checkOwner);
  void SelectWeapons();
  void Volley(platform::vec3 aim);
  platform::Routine ReloadTransition(int weapon, float time);
  platform::Routine AnimateMuzzleFlash();
  void ShowReloading(bool shown);
  bool destroying_ = false;
  platform::RoutineHandle flash_;  // the latest muzzle flash
};

}  // namespace game
