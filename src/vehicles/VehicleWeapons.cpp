// The mounted weapons' cycle, the same for every vehicle: the driver selects and fires, volleys come at the
// weapon's rate until it has spent its projectiles, then it cools down.

#include <string>

#include "core/Audio.h"
#include "hud/IngameInterface.h"
#include "platform/net/network.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/NetworkTemplate.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"

namespace game {

namespace {

constexpr float kMuzzleFlashSeconds = 0.1f;
constexpr float kShotVolume = 0.5f;

// Only the firing client's own copy of a projectile harms; every other copy only shows it.
void SetHarmful(platform::GameObject& projectile, bool harmful) {
  // The two components carry opposite flags: doDamage is true on the harmful copy, isRemote on the
  // harmless one.
  if (auto bullet = projectile.GetComponent<Bullet>()) bullet->doDamage = harmful;
  if (auto launched = projectile.GetComponent<Projectile>()) launched->isRemote = !harmful;
}

void PlayAt(const platform::Ref<platform::AudioClip>& clip, float volume, platform::vec3 at) {
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, volume, at);
}

}  // namespace

void DrivableVehicle::SelectWeapons() {
  auto& input = world().input();
  int count = static_cast<int>(Weapons.size());
  // Keys count from 1 and the list from 0, so key 1 picks index 0.
  for (int i = 0; i < count; ++i)
    if (i != CurrentWeapon && input.GetKeyDown(std::to_string(i + 1))) CurrentWeapon = i;
  float wheel = input.GetAxis("Mouse ScrollWheel");
  if (wheel > 0 || input.GetKey("M")) {
    // The selection stops at the ends instead of wrapping: with three weapons, index 2 stays 2
    // going up and 0 stays 0 going down.
    if (CurrentWeapon + 1 >= count) return;
    ++CurrentWeapon;
  }
  if ((wheel < 0 || input.GetKey("N")) && CurrentWeapon > 0) --CurrentWeapon;
}

void DrivableVehicle::DriverWeapons() {
  SelectWeapons();
  VehicleWeaponSet* selected = CurWeapon();
  if (!selected) return;
  VehicleWeaponSet& weapon = *selected;
  float dt = world().time().deltaTime();
  // Only the selected weapon's cooldown runs down, so one switched away from keeps its remainder
  // until it is selected again. The value may run below 0, which counts as ready.
  weapon.CurCooldown -= dt;
  auto hud = IngameInterface::instance.get();
  // Without a HUD the driver can still fire.
  bool playing = !hud || hud->curScreen == -1;
  if (!world().input().GetMouseButton(0) || !playing || weapon.CurCooldown > 0 || !CanFire()) {
    IsShooting = false;
    return;
  }
  if (ShootingWhileHeld()) IsShooting = true;
  platform::vec3 aim = AimPoint();
  // Advances only while firing is allowed. At a FireRate of 0.5 with frames of 0.2 seconds, the
  // volley comes on the third frame, at 0.6, and the extra 0.1 is dropped by the reset.
  timer += dt;
  if (timer >= weapon.FireRate) {
    Volley(aim);
    timer = 0;
  }
  // A volley adds one per muzzle and can overshoot the limit, hence the comparison: two muzzles
  // and a limit of 5 count 2, 4, 6, and the cooldown starts after the third volley.
  if (weapon.CurAmmoSpent >= weapon.AmmoToSpendTilCooldown) {
    // While this is above 0 the test above returns early, so the spent count, cleared only later
    // by the routine, does not start another cooldown each frame.
    weapon.CurCooldown = weapon.Cooldown;
    OnCooldownStart();
    StartRoutine(ReloadTransition(CurrentWeapon, weapon.Cooldown));
  }
}

// Needs a selected weapon, which DriverWeapons has checked.
void DrivableVehicle::Volley(platform::vec3 aim) {
  VehicleWeaponSet& weapon = *CurWeapon();
  // IsShooting is what makes ReplayWeapons copy the shots. Networked projectiles reach the other
  // clients by themselves, so the flag stays off for them here.
  IsShooting = !weapon.InstantiateOverNetwork;
  flash_ = StartRoutine(AnimateMuzzleFlash());
  auto& network = platform::net::Network::Of(world());
  std::string networkName = weapon.InstantiateOverNetwork ? NetworkTemplateName(weapon.Projectile, world()) : "";
  for (const auto& muzzle : weapon.ShootPos) {
    if (!muzzle) continue;
    platform::vec3 at = muzzle->position();
    // Each muzzle is turned towards the same aim point, so shots from muzzles set apart meet
    // there.
    platform::quat look = platform::math::LookRotation(aim - at);
    platform::GameObject* shot = nullptr;
    if (weapon.InstantiateOverNetwork) {
      if (!networkName.empty()) shot = network.Instantiate(networkName, at, look).get();
    } else {
      if (weapon.Projectile) shot = &world().Instantiate(*weapon.Projectile, at, look);
      PlayAt(weapon.clip, kShotVolume, at);
    }
    if (shot) SetHarmful(*shot, true);
    // Counted for each set muzzle even when no projectile could be made, so the weapon still
    // reaches its cooldown.
    ++weapon.CurAmmoSpent;
  }
}

// Takes the weapon's index, because the driver may select another one during the wait.
platform::Routine DrivableVehicle::ReloadTransition(int weapon, float time) {
  PlayAt(ReloadClip, 1, transform().position());
  ShowReloading(true);
  co_await platform::WaitForSeconds(CooldownWait(time));
  // The weapon that cooled down starts again, whichever is selected now.
  Weapons[static_cast<size_t>(weapon)].CurAmmoSpent = 0;
  ShowReloading(false);
  OnCooldownEnd();
}

platform::Routine DrivableVehicle::AnimateMuzzleFlash() {
  VehicleWeaponSet* weapon = CurWeapon();
  if (!weapon || weapon->MuzzleFlashes.empty()) co_return;
  for (const auto& flash : weapon->MuzzleFlashes)
    if (flash) flash->SetActive(true);
  co_await platform::WaitForSeconds(kMuzzleFlashSeconds);
  // The flashes of the weapon selected by now go out.
  if (VehicleWeaponSet* now = CurWeapon())
    for (const auto& flash : now->MuzzleFlashes)
      if (flash) flash->SetActive(false);
}

// A stopped routine never reaches its own switching off, so the flashes are put out here.
void DrivableVehicle::EndMuzzleFlash() {
  // An older flash still pending only switches the flashes off, as this does.
  StopRoutine(flash_);
  if (VehicleWeaponSet* weapon = CurWeapon())
    for (const auto& flash : weapon->MuzzleFlashes)
      if (flash) flash->SetActive(false);
}

void DrivableVehicle::ShowReloading(bool shown) {
  if (auto hud = IngameInterface::instance.get(); hud && hud->ReloadingSprite) hud->ReloadingSprite->SetEnabled(shown);
}

void DrivableVehicle::ReplayWeapons() {
  // A peer's index outside the list replays nothing.
  VehicleWeaponSet* selected = CurWeapon();
  if (!selected || !IsShooting) return;
  VehicleWeaponSet& weapon = *selected;
  timer += world().time().deltaTime();
  if (timer < weapon.FireRate) return;
  // For a networked projectile only the flash is replayed, since the projectile itself arrives
  // over the network. Replaying leaves the spent count and cooldown alone; those belong to the
  // driver's client.
  if (!weapon.InstantiateOverNetwork)
    for (const auto& muzzle : weapon.ShootPos) {
      if (!muzzle) continue;
      if (weapon.Projectile)
        SetHarmful(world().Instantiate(*weapon.Projectile, muzzle->position(), ReplayRotation(*muzzle)), false);
      PlayAt(weapon.clip, kShotVolume, muzzle->position());
    }
  flash_ = StartRoutine(AnimateMuzzleFlash());
  timer = 0;
}

}  // namespace game
