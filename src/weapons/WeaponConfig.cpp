/*
 * Registers the fields of the weapon configuration records by name, one Describe for each record.
 * The functions hold no state and do not depend on each other; they tie a string to a member, and
 * the default values stay in the class definitions. A field added to a record is not registered
 * until it is added to the chain here as well.
 */
#include "weapons/WeaponConfig.h"

#include "platform/field_codec.h"

namespace game {

void AimVariables::Describe(platform::TypeInfo<AimVariables>& t) {
  t.field("aimPosition", &AimVariables::aimPosition)
      .field("smoothTime", &AimVariables::smoothTime)
      .field("toFov", &AimVariables::toFov)
      .field("aimBobbingAmount", &AimVariables::aimBobbingAmount)
      .field("playAnimation", &AimVariables::playAnimation);
}

// The names belong to their own record, so "bullet" or "fireRate" can appear here, in MachineGun
// and in Knife without a clash.
void shotGun::Describe(platform::TypeInfo<shotGun>& t) {
  t.field("bullet", &shotGun::bullet)
      .field("fractions", &shotGun::fractions)
      .field("errorAngle", &shotGun::errorAngle)
      .field("fireRate", &shotGun::fireRate)
      .field("reloadTime", &shotGun::reloadTime)
      .field("fireSound", &shotGun::fireSound)
      .field("reloadSound", &shotGun::reloadSound)
      .field("bulletsPerClip", &shotGun::bulletsPerClip)
      .field("bulletsLeft", &shotGun::bulletsLeft)
      .field("clips", &shotGun::clips)
      .field("smoke", &shotGun::smoke);
}

// WeaponManager writes ammoCount at run time: it sets it to 0 for an offline or Survival start and
// carries it over when it rebuilds the weapons.
void GrenadeLauncher::Describe(platform::TypeInfo<GrenadeLauncher>& t) {
  t.field("projectile", &GrenadeLauncher::projectile)
      .field("fireSound", &GrenadeLauncher::fireSound)
      .field("reloadSound", &GrenadeLauncher::reloadSound)
      .field("initialSpeed", &GrenadeLauncher::initialSpeed)
      .field("shotDelay", &GrenadeLauncher::shotDelay)
      .field("waitBeforeReload", &GrenadeLauncher::waitBeforeReload)
      .field("reloadTime", &GrenadeLauncher::reloadTime)
      .field("ammoCount", &GrenadeLauncher::ammoCount);
}

// The reserve in clips and machineGunDefaultClips are separate values with defaults of 15 and 0;
// setting one does not change the other.
void MachineGun::Describe(platform::TypeInfo<MachineGun>& t) {
  t.field("bullet", &MachineGun::bullet)
      .field("machineGunDefaultClips", &MachineGun::machineGunDefaultClips)
      .field("muzzleFlashEffect", &MachineGun::muzzleFlashEffect)
      .field("fireSound", &MachineGun::fireSound)
      .field("reloadSound", &MachineGun::reloadSound)
      .field("pointLight", &MachineGun::pointLight)
      .field("fireRate", &MachineGun::fireRate)
      .field("bulletsPerClip", &MachineGun::bulletsPerClip)
      .field("clips", &MachineGun::clips)
      .field("bulletsLeft", &MachineGun::bulletsLeft)
      .field("reloadTime", &MachineGun::reloadTime)
      .field("NoAimErrorAngle", &MachineGun::NoAimErrorAngle)
      .field("AimErrorAngle", &MachineGun::AimErrorAngle);
}

// A knife has no magazine, reserve or reload time, so there is no ammunition to register.
void Knife::Describe(platform::TypeInfo<Knife>& t) {
  t.field("bullet", &Knife::bullet)
      .field("fireSound", &Knife::fireSound)
      .field("fireRate", &Knife::fireRate)
      .field("delayTime", &Knife::delayTime);
}

// Both members are integers, so a value such as 2.5 cannot be held.
void RotationReal::Describe(platform::TypeInfo<RotationReal>& t) {
  t.field("RotationAmplitude", &RotationReal::RotationAmplitude).field("smooth", &RotationReal::smooth);
}

// This record spells Smooth with a capital, unlike RotationReal and cameraRecoil; the registered
// name follows the member.
void SmoothMov::Describe(platform::TypeInfo<SmoothMov>& t) {
  t.field("maxAmount", &SmoothMov::maxAmount).field("Smooth", &SmoothMov::Smooth);
}

void cameraRecoil::Describe(platform::TypeInfo<cameraRecoil>& t) {
  t.field("recoilPower", &cameraRecoil::recoilPower)
      .field("shakeAmount", &cameraRecoil::shakeAmount)
      .field("smooth", &cameraRecoil::smooth);
}

}  // namespace game
