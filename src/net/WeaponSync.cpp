#include "net/WeaponSync.h"

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponScript.h"

namespace game {

namespace {

constexpr float kShotgunSpread = 3;
constexpr float kFlashSeconds = 0.04f;
constexpr float kLaunchForcePerSpeed = 50;

}  // namespace

void WeaponSync::Describe(platform::TypeInfo<WeaponSync>& t) {
  t.field("firstPersonWeapon", &WeaponSync::firstPersonWeapon)
      .field("firePoint", &WeaponSync::firePoint)
      .field("bullet", &WeaponSync::bullet)
      .field("projectile", &WeaponSync::projectile)
      .field("muzzleFlashParticle", &WeaponSync::muzzleFlashParticle)
      .field("fireAudio", &WeaponSync::fireAudio);
}
PLATFORM_COMPONENT(WeaponSync);

void WeaponSync::Start() {
  if (muzzleFlashParticle) muzzleFlashParticle->Stop();
  if (!firstPersonWeapon) return;
  const WeaponScript& w = *firstPersonWeapon;
  auto take = [](auto& field, const auto& from) {
    if (from) field = from;
  };
  switch (w.GunType) {
    case gunType::MACHINE_GUN:
      take(bullet, w.machineGun.bullet);
      take(fireAudio, w.machineGun.fireSound);
      break;
    case gunType::SHOTGUN:
      take(bullet, w.ShotGun.bullet);
      take(fireAudio, w.ShotGun.fireSound);
      break;
    case gunType::GRENADE_LAUNCHER:
      take(projectile, w.grenadeLauncher.projectile);
      take(fireAudio, w.grenadeLauncher.fireSound);
      break;
    case gunType::KNIFE:
      take(fireAudio, w.knife.fireSound);
      break;
  }
}

void WeaponSync::Fire(bool firedByAi) {
  if (!firstPersonWeapon) return;
  const WeaponScript& w = *firstPersonWeapon;
  switch (w.GunType) {
    case gunType::MACHINE_GUN:
      StopAllRoutines();
      StartRoutine(MachineGunReplay(w.machineGun.AimErrorAngle, firedByAi));
      break;
    case gunType::GRENADE_LAUNCHER:
      if (w.weaponName != WeaponScript::kHandGrenade) LaunchGrenade(static_cast<float>(w.grenadeLauncher.initialSpeed));
      break;
    case gunType::SHOTGUN:
      StopAllRoutines();
      StartRoutine(ShotgunReplay(w.ShotGun.fractions, firedByAi));
      break;
    case gunType::KNIFE:
      PlayFireAudio();
      break;
  }
}

bool WeaponSync::ReplayBullet(float spread, bool firedByAi) {
  if (!bullet || !firePoint) return false;
  platform::quat rest = firePoint->rotation();
  firePoint->SetRotation(platform::math::Euler(world().random().InsideUnitSphere() * spread) * rest);
  auto& copy = world().Instantiate(*bullet, firePoint->position(), firePoint->rotation());
  firePoint->SetRotation(rest);
  if (auto shot = copy.GetComponent<Bullet>()) {
    shot->doDamage = false;
    shot->firedByAi = firedByAi;
  }
  return true;
}

platform::Routine WeaponSync::MachineGunReplay(float spread, bool firedByAi) {
  if (!ReplayBullet(spread, firedByAi)) co_return;
  PlayFireAudio();
  co_await MuzzleFlash();
}

platform::Routine WeaponSync::ShotgunReplay(int pellets, bool firedByAi) {
  for (int i = 0; i < pellets; ++i)
    if (!ReplayBullet(kShotgunSpread, firedByAi)) co_return;
  PlayFireAudio();
  co_await MuzzleFlash();
}

platform::Routine WeaponSync::MuzzleFlash() {
  if (!muzzleFlashParticle) co_return;
  muzzleFlashParticle->Play();
  co_await platform::WaitForSeconds(kFlashSeconds);
  if (muzzleFlashParticle) muzzleFlashParticle->Stop();
}

void WeaponSync::LaunchGrenade(float speed) {
  if (!projectile || !firePoint) return;
  auto& copy = world().Instantiate(*projectile, firePoint->position(), firePoint->rotation());
  if (auto grenade = copy.GetComponent<Projectile>()) grenade->isRemote = true;
  if (auto body = copy.GetComponent<platform::Rigidbody>())
    body->AddForce(copy.transform().forward() * speed * kLaunchForcePerSpeed);
  auto& physics = world().system<platform::PhysicsWorld>();
  for (auto& collider : copy.GetComponentsInChildren<platform::Collider>(true))
    physics.IgnoreCollision(*collider, transform().root(), true);
  PlayFireAudio();
}

void WeaponSync::PlayFireAudio() {
  auto source = GetComponent<platform::AudioSource>();
  if (!source || !fireAudio) return;
  source->clip = fireAudio;
  source->Play();
}

}  // namespace game
