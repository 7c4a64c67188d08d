#pragma once
// One first-person weapon of the local player. A single component serves the
// four kinds: GunType picks which configuration record drives its shots. It
// aims, reads the fire, aim, reload and quick-use inputs, keeps the fire rate,
// reloads, kicks the camera, and releases bullets, pellets, grenades and knife
// strikes from its fire point.

#include <optional>
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "weapons/SniperAnimation.h"
#include "weapons/WeaponAnimation.h"
#include "weapons/WeaponConfig.h"

namespace platform {
class Camera;
}

namespace game {

class FPScontroller;
class FPSMouseLook;
class WalkSway;
class WeaponSync_Catcher;

class WeaponScript : public platform::Behaviour {
 public:
  bool aimed = false;
  bool fire = false;  // the trigger is held for automatic fire
  bool canAim = false;
  bool isReload = false;
  bool noBullets = false;  // ran dry with reserve left: the automatic reload is due
  bool Recoil = false;     // kick the camera on each shot
  bool canFire = false;
  bool singleFire = false;  // one shot per press
  platform::Ref<FPScontroller> motor;
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<FPSMouseLook> mouseLook;  // the pitch look, which takes the recoil kick
  platform::Ref<WalkSway> walkSway;
  float defaultBobbingAmount = 0;
  gunType GunType = gunType::MACHINE_GUN;
  std::string weaponName;  // the catalogue name; "Grenade" is the hand grenade
  AimVariables Aim;
  float defaultFov = 0;
  platform::vec3 defaultPosition{0};
  float currentFov = 0;
  platform::vec3 currentPosition{0};
  platform::Ref<platform::GameObject> firePoint;
  shotGun ShotGun;
  GrenadeLauncher grenadeLauncher;
  float lastShot = -10;
  MachineGun machineGun;
  float errorAngle = 0;  // the spread in use, degrees
  float nextFireTime = 0;
  Knife knife;
  RotationReal RotRealism;
  SmoothMov SmoothMovement;
  cameraRecoil CameraRecoil;
  platform::quat camDefaultRotation = platform::kIdentity;
  platform::quat camPos = platform::kIdentity;
  platform::Ref<WeaponAnimation> weaponAnimation;
  platform::Ref<SniperAnimation> sniperAnimation;
  platform::Ref<platform::GameObject> mainCameraT;
  platform::Ref<WeaponSync_Catcher> wsc;
  int grenadeLauncherDefaultAmmo = 0;
  int defaultShotgunClips = 0;
  bool isStabbingOrThrowingNade = false;
  bool firedNadeOnce = false;
  bool inSight = false;  // a shootable object is under the screen centre

  static constexpr float kDefaultFov = 65;
  static constexpr const char* kHandGrenade = "Grenade";

  static void Describe(platform::TypeInfo<WeaponScript>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // The stored look sensitivity; it cannot be written from here.
  float startSens() const;
  void startSens(float value);
  bool autoFire() const;
  void autoFire(bool value);

  // Restores the ammunition an in-match purchase buys.
  void RefillAmmo();
  // Take-in and put-away, sent by the inventory.
  void selectWeapon();
  void deselectWeapon();
  // The world point under the screen centre.
  platform::vec3 GetCenterOfScreen() const;

  platform::Routine machineGunReload();
  platform::Routine shotGunReload();
  platform::Routine grenadeLauncherReload();
  platform::Routine machineGunCameraRecoil();
  platform::Routine shotGunCameraRecoil();
  platform::Routine grenadeLauncherCameraRecoil();
  platform::Routine machineGunOneShot();
  platform::Routine shotGunOneShot();
  platform::Routine grenadeLauncherOneShot();
  platform::Routine knifeOneShot();
  platform::Routine machineGunMuzzleFlash();
  platform::Routine shotGunSmokeEffect();

 private:
  bool menuPress_ = false;    // the mouse button held went down on a menu
  bool awayForMenu_ = false;  // put away while a menu was open

  void FindPlayer();
  // The first thing under the screen centre that is not the player's own body.
  std::optional<platform::RaycastHit> ViewHit(float maxDistance) const;
  void InSightTest();
  void AimMotion();
  void Tilt();
  void MovementOffset();
  void KindStep();
  void RefuseAimWhileReloading();
  void InputStep();
  void FireRateLoop();
  bool Running() const;
  void CanRun();
  std::string GameMode() const;
  int InventoryPosition() const;
  void PlayOnSource(const platform::Ref<platform::AudioClip>& clip);
  void FireAnimationAndKick(bool withScoped, platform::Routine (WeaponScript::*shake)());
  // A bullet, pellet or strike from the fire point, as it points now.
  void Shoot(const platform::Ref<platform::Template>& bullet, bool withShooter);
  void TurnFirePoint(float spreadDegrees);
  platform::Routine AutomaticReload(platform::Routine (WeaponScript::*reload)());
  void StartAutomaticReloadIfEmpty();
  template <class Magazine>
  platform::Routine MagazineReload(Magazine& magazine, bool withScoped);
  platform::Routine Shake(platform::vec3 euler, float seconds);
  void SetHandsAnimation(const char* action);
  void LaunchGrenade();
  // The hand grenade's template name on the network; empty when it cannot travel.
  std::string NetworkedGrenade() const;

  platform::Ref<platform::Camera> camera_;
  bool started_ = false;
};

}  // namespace game
