// What one shot of each kind does: bullets, pellets, grenades and knife strikes
// from the fire point, with their sounds, effects and kick.

#include <optional>
#include <string>

#include "hud/IngameInterface.h"
#include "net/PlayerNetworkController.h"
#include "net/WeaponSync_Catcher.h"
#include "platform/camera.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"
#include "player/CharacterAnimation.h"
#include "player/FPSMouseLook.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game {

namespace {

// The view is searched up to 300 units, but when nothing is met the aim point is set 100 units
// ahead.
constexpr float kCentreRange = 300;
constexpr float kCentreMissDistance = 100;
constexpr const char* kResourcesFolder = "resources/";

bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }

}  // namespace

// Returns the first result, in the order RaycastAll gives them, that has a collider outside this
// player's own hierarchy. Callers can therefore use the collider without a check. No camera and no
// hit both give an empty result.
std::optional<platform::RaycastHit> WeaponScript::ViewHit(float maxDistance) const {
  if (!camera_) return std::nullopt;
  const auto& cam = camera_->transform();
  const platform::Transform& self = transform().root();
  // The view starts inside the player's own body, which is never what it looks at.
  for (auto& hit : world().system<platform::PhysicsWorld>().RaycastAll(cam.position(), cam.forward(), maxDistance))
    if (hit.collider && !hit.collider->transform().IsChildOf(self)) return hit;
  return std::nullopt;
}

platform::vec3 WeaponScript::GetCenterOfScreen() const {
  if (!camera_) return transform().position() + transform().forward() * kCentreMissDistance;
  const auto& cam = camera_->transform();
  auto hit = ViewHit(kCentreRange);
  return hit ? hit->point : cam.position() + cam.forward() * kCentreMissDistance;
}

// Turns the fire point by a random angle, up to spreadDegrees on each axis. It starts from the
// weapon's own rotation and not the fire point's current one, so the spread of several pellets
// does not add up. Callers save the old rotation and put it back.
void WeaponScript::TurnFirePoint(float spreadDegrees) {
  if (!firePoint) return;
  platform::quat spread = platform::math::Euler(world().random().InsideUnitSphere() * spreadDegrees);
  firePoint->transform().SetRotation(spread * transform().rotation());
}

void WeaponScript::Shoot(const platform::Ref<platform::Template>& bullet, bool withShooter) {
  if (!bullet || !firePoint) return;
  const auto& muzzle = firePoint->transform();
  auto& copy = world().Instantiate(*bullet, muzzle.position(), muzzle.rotation());
  if (auto shot = copy.GetComponent<Bullet>()) {
    shot->doDamage = true;
    // The guns name the player's root object as the shooter, while the knife passes false and
    // leaves the field as the template has it.
    if (withShooter) shot->shooter = transform().root().gameObject();
  }
}

// Aiming suppresses the fire animation unless Aim.playAnimation allows it. The recoil does not
// depend on that: it kicks the mouse look and starts the shake routine chosen by the caller.
void WeaponScript::FireAnimationAndKick(bool withScoped, platform::Routine (WeaponScript::*shake)()) {
  if (!aimed || Aim.playAnimation) {
    if (weaponAnimation) weaponAnimation->Fire();
    if (withScoped && sniperAnimation) sniperAnimation->Fire();
  }
  if (Recoil) {
    if (mouseLook) mouseLook->Recoil(CameraRecoil.recoilPower);
    StartRoutine((this->*shake)());
  }
}

platform::Routine WeaponScript::machineGunOneShot() {
  if (firePoint) {
    // TurnFirePoint leaves the fire point turned, so its rotation is kept here and restored after
    // the bullet has been created.
    platform::quat rest = firePoint->transform().rotation();
    TurnFirePoint(errorAngle);
    Shoot(machineGun.bullet, true);
    firePoint->transform().SetRotation(rest);
  }
  lastShot = world().time().time();
  machineGun.bulletsLeft -= 1;
  PlayOnSource(machineGun.fireSound);
  StartRoutine(machineGunMuzzleFlash());
  FireAnimationAndKick(true, &WeaponScript::machineGunCameraRecoil);
  if (wsc) wsc->Fire();
  // The round that empties the magazine starts the reload, provided there are rounds in reserve.
  // AutomaticReload first waits a second.
  if (machineGun.clips > 0 && machineGun.bulletsLeft == 0) co_await AutomaticReload(&WeaponScript::machineGunReload);
}

platform::Routine WeaponScript::machineGunMuzzleFlash() {
  // These refer to the members themselves, so the checks after the wait see their current values
  // and not those from the start of the flash.
  auto& effect = machineGun.muzzleFlashEffect;
  auto& light = machineGun.pointLight;
  if (effect) effect->Play();
  if (light) light->SetEnabled(true);
  co_await platform::WaitForSeconds(0.04f);
  if (effect) effect->Stop();
  if (light) light->SetEnabled(false);
}

platform::Routine WeaponScript::shotGunOneShot() {
  if (firePoint) {
    platform::quat rest = firePoint->transform().rotation();
    // Each pellet gets its own random direction and its own bullet: with fractions at 8, one shot
    // creates eight bullets.
    for (int i = 0; i < ShotGun.fractions; ++i) {
      TurnFirePoint(ShotGun.errorAngle);
      Shoot(ShotGun.bullet, true);
    }
    firePoint->transform().SetRotation(rest);
  }
  lastShot = world().time().time();
  PlayOnSource(ShotGun.fireSound);
  ShotGun.bulletsLeft -= 1;  // one per shot, whatever the pellet count
  FireAnimationAndKick(false, &WeaponScript::shotGunCameraRecoil);
  if (wsc) wsc->Fire();
  StartRoutine(shotGunSmokeEffect());
  if (ShotGun.clips > 0 && ShotGun.bulletsLeft == 0) co_await AutomaticReload(&WeaponScript::shotGunReload);
}

platform::Routine WeaponScript::shotGunSmokeEffect() {
  if (!ShotGun.smoke) co_return;
  ShotGun.smoke->Play();
  co_await platform::WaitForSeconds(0.3f);
  // Checked again because the effect may be gone after the wait.
  if (ShotGun.smoke) ShotGun.smoke->Stop();
}

// Sets the action on the player's networked character. Outside a room it does nothing.
void WeaponScript::SetHandsAnimation(const char* action) {
  if (!InRoom(world())) return;
  auto network = GetComponentInParent<PlayerNetworkController>(true);
  if (network && network->characterAnimation) network->characterAnimation->animationForHands = action;
}

platform::Routine WeaponScript::grenadeLauncherOneShot() {
  bool handGrenade = weaponName == kHandGrenade;
  if (handGrenade) {
    SetHandsAnimation(WeaponManager::kThrowNade);
    if (auto inventory = WeaponManager::instance.get()) inventory->StartRoutine(inventory->WaitForNadeFire());
  }
  // With a delay, the animation, the kick and the reload start first and the grenade leaves later,
  // so the reload time runs alongside the delay. Without one, the grenade leaves at once and these
  // follow at the end.
  if (grenadeLauncher.shotDelay > 0) {
    FireAnimationAndKick(false, &WeaponScript::grenadeLauncherCameraRecoil);
    StartRoutine(grenadeLauncherReload());
    co_await platform::WaitForSeconds(grenadeLauncher.shotDelay);
  }
  if (wsc) wsc->Fire();
  LaunchGrenade();
  lastShot = world().time().time();
  // Lowered after the launch, so during the delay the count still includes this grenade. The HUD
  // text below needs the new value.
  grenadeLauncher.ammoCount -= 1;
  if (handGrenade)
    if (auto hud = IngameInterface::instance.get(); hud && hud->nadeCount)
      hud->nadeCount->text = std::to_string(grenadeLauncher.ammoCount);
  PlayOnSource(grenadeLauncher.fireSound);
  if (grenadeLauncher.shotDelay <= 0) {
    FireAnimationAndKick(false, &WeaponScript::grenadeLauncherCameraRecoil);
    if (grenadeLauncher.ammoCount > 0) StartRoutine(grenadeLauncherReload());
  }
}

// Turns the template's path into the name used to create it over the network:
// "resources/nades/frag" becomes "nades/frag". An empty result means the grenade cannot be sent,
// and LaunchGrenade then creates nothing.
std::string WeaponScript::NetworkedGrenade() const {
  const auto& projectile = grenadeLauncher.projectile;
  if (!projectile) return {};
  const std::string& path = projectile->path();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  if (path.rfind(kResourcesFolder, 0) != 0) {
    world().log().Error("the hand grenade \"" + path + "\" is not under resources/, so it cannot travel to a room");
    return {};
  }
  return path.substr(std::string(kResourcesFolder).size());
}

void WeaponScript::LaunchGrenade() {
  const auto& projectile = grenadeLauncher.projectile;
  if (!projectile || !firePoint) return;
  const auto& muzzle = firePoint->transform();
  platform::Ref<platform::GameObject> grenade;
  // Hand grenades are created through the network by name, while other projectiles are created in
  // the local world from the template.
  if (weaponName == kHandGrenade) {
    std::string name = NetworkedGrenade();
    if (name.empty()) return;
    grenade = platform::net::Network::Of(world()).Instantiate(name, muzzle.position(), muzzle.rotation());
  } else {
    grenade = world().Instantiate(*projectile, muzzle.position(), muzzle.rotation());
  }
  if (!grenade) return;
  if (auto own = grenade->GetComponent<Projectile>()) own->isRemote = false;
  // The speed runs along the weapon's own forward axis, not the fire point's: an initialSpeed of
  // 20 gives (0, 0, 20) turned by the weapon's rotation.
  if (auto body = grenade->GetComponent<platform::Rigidbody>())
    body->SetVelocity(transform().rotation() * platform::vec3(0, 0, static_cast<float>(grenadeLauncher.initialSpeed)));
  auto& physics = world().system<platform::PhysicsWorld>();
  // The grenade appears right at the player, so without this it could collide with the thrower's
  // own body as it leaves.
  for (const auto& collider : grenade->GetComponentsInChildren<platform::Collider>(true))
    physics.IgnoreCollision(*collider, transform().root());
}

platform::Routine WeaponScript::knifeOneShot() {
  SetHandsAnimation(WeaponManager::kKnifeHit);
  if (auto inventory = WeaponManager::instance.get()) inventory->StartRoutine(inventory->WaitForKnifeFire());
  // The hand animation and the inventory's routine above have already started, so a strike that
  // comes too soon still plays them but does no more. With lastShot at 10 and a fireRate of 0.5,
  // strikes up to and including 10.5 are refused.
  if (world().time().time() <= lastShot + knife.fireRate) co_return;
  if (firePoint) firePoint->transform().LookAt(GetCenterOfScreen());
  PlayOnSource(knife.fireSound);
  if (weaponAnimation) weaponAnimation->Fire();
  if (wsc) wsc->Fire();
  // The strike lands after the swing has begun. lastShot is set after this wait, so the interval
  // counts from the strike and not from the start of the swing.
  if (knife.delayTime > 0) co_await platform::WaitForSeconds(knife.delayTime);
  Shoot(knife.bullet, false);
  lastShot = world().time().time();
}

}  // namespace game
