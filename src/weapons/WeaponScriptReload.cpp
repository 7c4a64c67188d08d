// Reload sequences and the camera shake after a shot.

#include <algorithm>

#include "platform/world.h"
#include "weapons/WeaponScript.h"

namespace game {

// Serves both weapons whose magazines share these field names. The reference is held across the
// wait, so it must point to a member of this weapon and not to a temporary.
template <class Magazine>
platform::Routine WeaponScript::MagazineReload(Magazine& magazine, bool withScoped) {
  aimed = false;
  canAim = false;
  isReload = true;
  if (weaponAnimation) weaponAnimation->Reloading(magazine.reloadTime);
  if (withScoped && sniperAnimation) sniperAnimation->Reloading(magazine.reloadTime);
  PlayOnSource(magazine.reloadSound);
  co_await platform::WaitForSeconds(magazine.reloadTime);
  // clips counts spare rounds, not magazines. With 30 per clip, 12 left and 10 spare, 10 rounds
  // move, leaving 22 and 0. The lower bound of zero keeps an overfull magazine from giving rounds
  // back.
  int moved = std::max(0, std::min(magazine.bulletsPerClip - magazine.bulletsLeft, magazine.clips));
  magazine.bulletsLeft += moved;
  magazine.clips -= moved;
  noBullets = false;
  canAim = true;
  isReload = false;
  CanRun();
}

platform::Routine WeaponScript::machineGunReload() { return MagazineReload(machineGun, true); }

platform::Routine WeaponScript::shotGunReload() { return MagazineReload(ShotGun, false); }

platform::Routine WeaponScript::grenadeLauncherReload() {
  // Set before the first wait, so KindStep holds fire through both waits. No rounds move here,
  // because the shot itself lowers ammoCount.
  isReload = true;
  co_await platform::WaitForSeconds(grenadeLauncher.waitBeforeReload);
  aimed = false;
  if (weaponAnimation) weaponAnimation->Reloading(grenadeLauncher.reloadTime);
  PlayOnSource(grenadeLauncher.reloadSound);
  co_await platform::WaitForSeconds(grenadeLauncher.reloadTime);
  isReload = false;
}

platform::Routine WeaponScript::AutomaticReload(platform::Routine (WeaponScript::*reload)()) {
  noBullets = true;
  co_await platform::WaitForSeconds(1);
  // The player may have started a reload by hand during the second of waiting, and a second one
  // must not run beside it.
  if (!isReload) StartRoutine((this->*reload)());
}

// Uses the same test as the end of a shot, for a weapon that is already empty with rounds in
// reserve. Grenade launchers and knives are left alone.
void WeaponScript::StartAutomaticReloadIfEmpty() {
  if (!started_) return;
  if (GunType == gunType::MACHINE_GUN && machineGun.bulletsLeft == 0 && machineGun.clips > 0)
    StartRoutine(AutomaticReload(&WeaponScript::machineGunReload));
  else if (GunType == gunType::SHOTGUN && ShotGun.bulletsLeft == 0 && ShotGun.clips > 0)
    StartRoutine(AutomaticReload(&WeaponScript::shotGunReload));
}

// Moves only the target rotation. Update turns the camera toward it and, once the time is up, back
// toward the default, so the visible kick also depends on CameraRecoil.smooth.
platform::Routine WeaponScript::Shake(platform::vec3 euler, float seconds) {
  camPos = platform::math::Euler(euler);
  co_await platform::WaitForSeconds(seconds);
  camPos = camDefaultRotation;
}

platform::Routine WeaponScript::machineGunCameraRecoil() {
  auto& random = world().random();
  float s = CameraRecoil.shakeAmount;
  // With a shakeAmount of 2, the pitch falls between -2 and 0 and the yaw between -2 and 2.
  return Shake({random.Range(-s, 0.0f), random.Range(-s, s), 0}, 0.05f);
}

platform::Routine WeaponScript::shotGunCameraRecoil() {
  auto& random = world().random();
  float s = CameraRecoil.shakeAmount;
  // A stronger kick that goes to one side: with a shakeAmount of 2, the pitch falls between -3 and
  // -2 and the yaw between about 0.67 and 1.
  return Shake({random.Range(-1.5f * s, -s), random.Range(s / 3, s * 0.5f), 0}, 0.1f);
}

platform::Routine WeaponScript::grenadeLauncherCameraRecoil() { return shotGunCameraRecoil(); }

}  // namespace game
