// The weapon's frame: the target test, the aim motion, tilt and movement
// offset, the camera's return from a shake, the kind step and the input step.

#include <algorithm>
#include <cmath>

#include "core/Settings.h"
#include "frontend/TouchControls.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"
#include "player/FPScontroller.h"
#include "weapons/WalkSway.h"
#include "weapons/MenuPointer.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game {

namespace math = platform::math;

namespace {

bool IsOpen(const platform::Ref<platform::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

// The order matters here. AimMotion eases the local position toward its target before
// MovementOffset adds to it, and KindStep acts on the fire flag that InputStep left in the
// previous frame. While time is stopped only the target test still runs, so neither shots nor
// input are handled.
void WeaponScript::Update() {
  InSightTest();
  auto& time = world().time();
  if (time.timeScale() < 0.01f) return;
  AimMotion();
  Tilt();
  MovementOffset();
  // camPos is the target that Shake swings away and later sets back. This step covers a share of
  // the remaining angle per frame: with a smooth of 5 and a frame of 0.02 s, a tenth of it.
  if (Recoil && camera_) {
    auto& cam = camera_->transform();
    cam.SetLocalRotation(math::Slerp(cam.localRotation(), camPos, time.deltaTime() * CameraRecoil.smooth));
  }
  KindStep();
  // AimMotion already treats a runner as not aiming. Clearing the toggle as well means the aim
  // does not come back by itself when the run ends.
  if (Running()) aimed = false;
  InputStep();
}

void WeaponScript::InSightTest() {
  if (!motor || !camera_) return;
  auto hit = ViewHit(platform::kInfiniteDistance);
  const auto& tags = motor->tagsToShoot;
  // ViewHit returns only hits that have a collider, so it is read here without a check. A view
  // that meets nothing gives false.
  inSight = hit && std::find(tags.begin(), tags.end(), hit->collider->gameObject().tag()) != tags.end();
}

// Picks the targets for position, field of view, spread and bobbing from one aiming test, then
// eases the first two toward them. The spread and the bobbing switch at once, and
// machineGunOneShot reads errorAngle for its next bullet.
void WeaponScript::AimMotion() {
  bool aiming = aimed && !Running();
  currentPosition = aiming ? Aim.aimPosition : defaultPosition;
  currentFov = aiming ? static_cast<float>(Aim.toFov) : defaultFov;
  errorAngle = aiming ? machineGun.AimErrorAngle : machineGun.NoAimErrorAngle;
  if (walkSway) walkSway->bobbingAmount = aiming ? Aim.aimBobbingAmount : defaultBobbingAmount;
  // The targets above are already up to date, so the easing picks up from the right ones once the
  // knife or grenade is done.
  if (isStabbingOrThrowingNade && GameMode() == "GunGame") return;
  float dt = world().time().deltaTime();
  // The share of the remaining distance covered this frame: a smoothTime of 0.2 with a frame of
  // 0.02 s gives 0.1. A smoothTime of zero or less would break the division, so it jumps straight
  // to the target.
  float k = Aim.smoothTime > 0 ? math::Clamp01(dt / Aim.smoothTime) : 1.0f;
  transform().SetLocalPosition(math::Lerp(transform().localPosition(), currentPosition, k));
  if (camera_) camera_->fieldOfView = math::Lerp(camera_->fieldOfView, currentFov, k);
}

void WeaponScript::Tilt() {
  const auto& input = world().input();
  float x = input.GetAxis("Mouse X");
  float y = input.GetAxis("Mouse Y");
  float amplitude = static_cast<float>(RotRealism.RotationAmplitude);
  // Mouse movement up to 0.1 counts as rest, which gives a zero angle and lets the weapon swing
  // back to level. With an amplitude of 4, an x of 0.5 asks for a yaw of 2 degrees.
  float yaw = std::abs(x) > 0.1f ? x * amplitude : 0.0f;
  float pitch = std::abs(y) > 0.1f ? -y * amplitude : 0.0f;
  float t = world().time().deltaTime() * static_cast<float>(RotRealism.smooth);
  transform().SetLocalRotation(math::Slerp(transform().localRotation(), math::Euler(pitch, yaw, 0), t));
}

void WeaponScript::MovementOffset() {
  float vy = controller ? controller->velocity().y : 0.0f;
  float v = world().input().GetAxis("Vertical");
  float m = SmoothMovement.maxAmount;
  // The weapon moves against the vertical speed, with a dead band of one unit plus m so that small
  // speeds do not stir it. With m at 0.5, a fall at -2 gives +0.5, a rise at 2 gives -0.5, and a
  // speed of 1 gives 0.
  float dy = vy < -1 - m ? m : (vy > m + 1 ? -m : 0.0f);
  // Forward input pulls the weapon back by at most m: an input of 1 with m at 0.5 gives -0.5.
  float dz = math::Clamp(-v, -m, m);
  float k = math::Clamp01(world().time().deltaTime() * static_cast<float>(SmoothMovement.Smooth));
  // This adds to the current position instead of setting it, and relies on AimMotion's pull toward
  // currentPosition to bring the weapon back.
  transform().SetLocalPosition(transform().localPosition() + platform::vec3(0, dy, dz) * k);
}

// Handles held fire. The call repeats on each frame while fire is set, and FireRateLoop decides
// whether a shot is due. Weapons with singleFire do not get here with fire set, since InputStep
// shoots for them directly.
void WeaponScript::KindStep() {
  switch (GunType) {
    case gunType::MACHINE_GUN:
      if (fire && !isReload) {
        FireRateLoop();
      } else {
        CanRun();
        if (machineGun.muzzleFlashEffect) machineGun.muzzleFlashEffect->Stop();
      }
      RefuseAimWhileReloading();
      break;
    case gunType::GRENADE_LAUNCHER:
      if (fire && !isReload) FireRateLoop();
      else CanRun();
      break;
    case gunType::SHOTGUN:
      if (fire && !isReload) FireRateLoop();
      else CanRun();
      RefuseAimWhileReloading();
      break;
    case gunType::KNIFE:
      break;
  }
}

void WeaponScript::RefuseAimWhileReloading() {
  if (!isReload) return;
  // Repeated on each frame of the reload. MagazineReload gives canAim back when it ends.
  canAim = false;
  // The player input's delayed aim would otherwise aim through the reload.
  aimed = false;
}

void WeaponScript::InputStep() {
  auto match = RoomMultiplayerMenu::instance.get();
  auto inventory = WeaponManager::instance.get();
  bool buyMenuOpen = match && (IsOpen(match->buyMenu) || IsOpen(match->buyGunMenu));
  const auto& input = world().input();
  const bool menu = MenuTakesPointer();
  // A press made on a menu stays the menu's until it is let go, even once its click has closed the menu.
  if (!input.GetMouseButton(0)) menuPress_ = false;
  else if (menu) menuPress_ = true;
  // Leaving here also skips the aim, quick use and reload keys below, so none of them act behind a
  // buy menu or during a quick knife or grenade.
  if (buyMenuOpen || (inventory && inventory->UsingKnifeOrNade)) {
    // Left set, the trigger would keep firing through a menu or a quick knife or grenade.
    fire = false;
    return;
  }
  // The right button toggles the aim and does not need to be held. MagazineReload blocks it
  // through canAim.
  if (input.GetMouseButtonDown(1) && canAim && !Running() && !menu) aimed = !aimed;
  // Computed from startSens each time and not from the current value, so the halving cannot build
  // up over frames: 4 becomes 2 while aimed and 4 again after.
  if (auto settings = Settings::instance.get()) settings->Sensitivity = aimed ? startSens() * 0.5f : startSens();
  // With on-screen controls in a window, only their fire button pulls the trigger, not a click elsewhere.
  const bool trigger = input.GetMouseButton(0) && !menuPress_ &&
                       (!TouchControls::OnDesktop(world()) || TouchControls::HoldingTheTrigger(world()));
  // There are two ways to hold fire: the trigger, or automatic fire with a target in sight. The
  // second does not look at canFire. Single-fire weapons are kept out and shoot once per press
  // below.
  fire = ((trigger && canFire) || (autoFire() && inSight && !menu)) && !singleFire;

  // Only the frame of the press counts, so holding the button gives one shot. FireRateLoop still
  // applies the interval, and a press that comes before it has passed is dropped.
  bool semiAutomaticShot = trigger && input.GetMouseButtonDown(0) && canFire && !isReload && singleFire;
  if (semiAutomaticShot) FireRateLoop();
  else if (GunType == gunType::MACHINE_GUN) CanRun();

  if (inventory) {
    // While the selected weapon reloads, the quick knife, the quick grenade and the reload key are
    // all ignored.
    if (inventory->SelectedWeapon && inventory->SelectedWeapon->isReload) return;
    const auto& all = inventory->allWeapons;
    if (input.GetKeyDown("F") && canFire) {
      inventory->StartQuickUse(0);
    } else if (GameMode() != "GunGame" && input.GetKeyDown("G") && canFire && all.size() > 1 && all[1] &&
               all[1]->grenadeLauncher.ammoCount != 0) {
      inventory->StartQuickUse(1);
    }
  }

  if (input.GetKeyDown("R") && !isReload) {
    // A reload needs rounds in reserve and a magazine that is not full, otherwise the player would
    // sit through the wait for nothing.
    if (GunType == gunType::MACHINE_GUN && machineGun.clips >= 1 &&
        machineGun.bulletsLeft != machineGun.bulletsPerClip)
      StartRoutine(machineGunReload());
    else if (GunType == gunType::SHOTGUN && ShotGun.clips >= 1 && ShotGun.bulletsLeft != ShotGun.bulletsPerClip)
      StartRoutine(shotGunReload());
  }
}

// Chooses the interval, the ammunition counter and the shot routine by weapon kind, then starts as
// many shots as have fallen due. The counter is reached through a pointer, so one loop serves all
// kinds and reads the current value on each pass.
void WeaponScript::FireRateLoop() {
  float interval = 0;
  int* ammunition = nullptr;
  platform::Routine (WeaponScript::*shot)() = nullptr;
  switch (GunType) {
    case gunType::MACHINE_GUN:
      interval = machineGun.fireRate;
      ammunition = &machineGun.bulletsLeft;
      shot = &WeaponScript::machineGunOneShot;
      break;
    case gunType::SHOTGUN:
      interval = ShotGun.fireRate;
      ammunition = &ShotGun.bulletsLeft;
      shot = &WeaponScript::shotGunOneShot;
      break;
    case gunType::GRENADE_LAUNCHER:
      // Automatic fire can set the fire flag without canFire, so this kind checks it again.
      if (!canFire) return;
      interval = grenadeLauncher.reloadTime;
      ammunition = &grenadeLauncher.ammoCount;
      shot = &WeaponScript::grenadeLauncherOneShot;
      break;
    case gunType::KNIFE:
      return;
  }
  if (*ammunition <= 0) return;
  auto& time = world().time();
  float now = time.time();
  // After an idle trigger the first shot leaves now, without a backlog.
  if (nextFireTime < now - interval) nextFireTime = now - time.deltaTime();
  // More than one shot can fall due in a long frame. After a rest, with now at 10, a frame of 0.12
  // s and an interval of 0.05, shots are due at 9.88, 9.93 and 9.98, and the next time becomes
  // 10.03.
  while (nextFireTime < now && *ammunition > 0) {
    StartRoutine((this->*shot)());
    // A rate of zero would never leave the loop.
    if (interval <= 0) {
      nextFireTime = now;
      break;
    }
    nextFireTime += interval;
  }
}

}  // namespace game
