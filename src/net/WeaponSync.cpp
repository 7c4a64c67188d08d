/*
 * Repeats shots on a weapon model, from two sources. Fire takes the settings straight from the
 * mirrored weapon, while the sync handlers receive a number from a peer and pass it through
 * Bounded first. Both end in the same Replay methods, where guns run a routine that spawns
 * bullets, plays the sound and flashes the muzzle, and grenades are launched at once. Start must
 * have copied the weapon's bullet, projectile and sound before a replay can use them.
 */
#include "net/WeaponSync.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponScript.h"

namespace game {

namespace {

// A relayed value within [lo, hi]; none, with an error line, when it is not a number at all.
std::optional<float> Bounded(platform::World& world, const char* message, float value, float lo, float hi) {
  // Clamping would let a NaN through, since its comparisons are all false; infinities are turned
  // away here as well.
  if (!std::isfinite(value)) {
    world.log().Error(std::string("WeaponSync: dropped \"") + message + "\" with a value that is not a number");
    return std::nullopt;
  }
  return std::clamp(value, lo, hi);
}

}  // namespace

void WeaponSync::Describe(platform::TypeInfo<WeaponSync>& t) {
  t.field("firstPersonWeapon", &WeaponSync::firstPersonWeapon)
      .field("firePoint", &WeaponSync::firePoint)
      .field("bullet", &WeaponSync::bullet)
      .field("projectile", &WeaponSync::projectile)
      .field("muzzleFlashParticle", &WeaponSync::muzzleFlashParticle)
      .field("fireAudio", &WeaponSync::fireAudio)
      .message(protocol::message::syncMachineGun, &WeaponSync::syncMachineGun)
      .message(protocol::message::syncShotGun, &WeaponSync::syncShotGun)
      .message(protocol::message::syncGrenadeLauncher, &WeaponSync::syncGrenadeLauncher)
      .message(protocol::message::syncKnife, &WeaponSync::syncKnife);
}
PLATFORM_COMPONENT(WeaponSync);

void WeaponSync::Start() {
  if (muzzleFlashParticle) muzzleFlashParticle->Stop();
  // The source is there to play shots, so it must stay silent when the model appears.
  if (auto source = GetComponent<platform::AudioSource>()) source->playOnAwake = false;
  if (!firstPersonWeapon) return;
  const WeaponScript& weapon = *firstPersonWeapon;
  // Copies a setting only when the weapon has one, so whatever the model was given itself stays as
  // the fallback.
  auto take = [](auto& field, const auto& from) {
    if (from) field = from;
  };
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      take(bullet, weapon.machineGun.bullet);
      take(fireAudio, weapon.machineGun.fireSound);
      break;
    case gunType::SHOTGUN:
      take(bullet, weapon.ShotGun.bullet);
      take(fireAudio, weapon.ShotGun.fireSound);
      break;
    case gunType::GRENADE_LAUNCHER:
      take(projectile, weapon.grenadeLauncher.projectile);
      take(fireAudio, weapon.grenadeLauncher.fireSound);
      break;
    case gunType::KNIFE:
      take(fireAudio, weapon.knife.fireSound);
      break;
  }
}

// These values come from the local weapon, so they skip the bounds set for relayed ones. Without a
// mirrored weapon there is no kind to choose by, and nothing happens.
void WeaponSync::Fire(bool firedByAi) {
  if (!firstPersonWeapon) return;
  const WeaponScript& weapon = *firstPersonWeapon;
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      ReplayMachineGun(weapon.machineGun.AimErrorAngle, firedByAi);
      break;
    case gunType::GRENADE_LAUNCHER:
      // A hand grenade is left out here for the same reason as in syncGrenadeLauncher.
      if (!IsHandGrenade()) ReplayGrenade(static_cast<float>(weapon.grenadeLauncher.initialSpeed));
      break;
    case gunType::SHOTGUN:
      ReplayShotGun(weapon.ShotGun.fractions, firedByAi);
      break;
    case gunType::KNIFE:
      PlayFireAudio();
      break;
  }
}

void WeaponSync::syncMachineGun(float errorAngle) {
  if (auto spread = Bounded(world(), protocol::message::syncMachineGun, errorAngle, 0, kMaxRelayedSpread))
    ReplayMachineGun(*spread, false);
}

void WeaponSync::syncShotGun(float fractions) {
  // A peer's pellet count is held to what this weapon could fire, so a huge one cannot flood the scene.
  int most = std::max(kMaxRelayedPellets, firstPersonWeapon ? firstPersonWeapon->ShotGun.fractions : 0);
  // For a weapon with 8 fractions the limit is 32, so a relayed 100 becomes 32 and 8.7 is floored
  // to 8. A weapon with 40 fractions raises the limit to 40.
  if (auto pellets = Bounded(world(), protocol::message::syncShotGun, fractions, 0, static_cast<float>(most)))
    ReplayShotGun(static_cast<int>(std::floor(*pellets)), false);
}

void WeaponSync::syncGrenadeLauncher(float initialSpeed) {
  // Hand grenades travel as networked objects of their own.
  if (IsHandGrenade()) return;
  if (auto speed = Bounded(world(), protocol::message::syncGrenadeLauncher, initialSpeed, 0, kMaxRelayedLaunchSpeed))
    ReplayGrenade(*speed);
}

void WeaponSync::syncKnife(float) { PlayFireAudio(); }

bool WeaponSync::IsHandGrenade() const {
  // With no mirrored weapon this is false, so a relayed launch still goes ahead with the model's
  // own projectile.
  return firstPersonWeapon && firstPersonWeapon->weaponName == WeaponScript::kHandGrenade;
}

void WeaponSync::ReplayMachineGun(float spread, bool firedByAi) {
  // A new shot takes over from the last one, pending flash stop included.
  StopAllRoutines();
  StartRoutine(MachineGunReplay(spread, firedByAi));
}

void WeaponSync::ReplayShotGun(int pellets, bool firedByAi) {
  // As with the machine gun, the newest shot owns the flash: an older routine left waiting would
  // stop the new flash too early.
  StopAllRoutines();
  StartRoutine(ShotGunReplay(pellets, firedByAi));
}

bool WeaponSync::ShootBullet(float spread, bool firedByAi) {
  if (!firePoint || !bullet) return false;
  platform::Transform& muzzle = *firePoint;
  // The muzzle itself is turned for the shot and turned back afterwards. Without this copy, each
  // pellet's spread would add to the one before and the model's aim would drift.
  platform::quat rest = muzzle.rotation();
  // The spread turns about the world axes.
  muzzle.SetRotation(platform::math::Euler(world().random().InsideUnitSphere() * spread) * rest);
  auto& copy = world().Instantiate(*bullet, muzzle.position(), muzzle.rotation());
  if (auto shot = copy.GetComponent<Bullet>()) {
    // Set on the fresh copy alone, so the template keeps its own damage setting.
    shot->doDamage = false;
    shot->firedByAi = firedByAi;
  }
  muzzle.SetRotation(rest);
  return true;
}

void WeaponSync::PlayFireAudio() {
  auto source = GetComponent<platform::AudioSource>();
  if (!source || !fireAudio) return;
  source->clip = fireAudio;
  source->Play();
}

platform::Routine WeaponSync::MachineGunReplay(float spread, bool firedByAi) {
  // A shot that produced no bullet makes no sound and no flash either.
  if (!ShootBullet(spread, firedByAi)) co_return;
  PlayFireAudio();
  co_await MuzzleFlash();
}

platform::Routine WeaponSync::ShotGunReplay(int pellets, bool firedByAi) {
  // Each pellet draws its own random spread. A count of 0 skips the loop but still plays the sound
  // and the flash.
  for (int i = 0; i < pellets; ++i)
    if (!ShootBullet(kPelletSpread, firedByAi)) co_return;
  PlayFireAudio();
  co_await MuzzleFlash();
}

platform::Routine WeaponSync::MuzzleFlash() {
  if (!muzzleFlashParticle) co_return;
  muzzleFlashParticle->Play();
  co_await platform::WaitForSeconds(kFlashSeconds);
  // The particle system may have been destroyed during the wait, so the reference is tested again.
  if (muzzleFlashParticle) muzzleFlashParticle->Stop();
}

void WeaponSync::ReplayGrenade(float speed) {
  if (!projectile || !firePoint) return;
  const platform::Transform& muzzle = *firePoint;
  auto& grenade = world().Instantiate(*projectile, muzzle.position(), muzzle.rotation());
  // Marks this copy as the replay of someone else's launch, which sets it apart from the shooter's
  // own grenade.
  if (auto remote = grenade.GetComponent<Projectile>()) remote->isRemote = true;
  // It leaves at the launch speed, whatever it weighs, as the shooter's own grenade did.
  if (auto body = grenade.GetComponent<platform::Rigidbody>()) body->SetVelocity(grenade.transform().forward() * speed);
  auto& physics = world().system<platform::PhysicsWorld>();
  // The grenade starts at the muzzle, close to the character's own colliders, and would otherwise
  // hit them on leaving. The whole hierarchy is covered by passing its root.
  for (const auto& collider : grenade.GetComponentsInChildren<platform::Collider>(true))
    physics.IgnoreCollision(*collider, transform().root());
  PlayFireAudio();
}

}  // namespace game
