#pragma once
// One mounted weapon of a car, tank or helicopter: its muzzles, its projectile, its rate and the count of
// projectiles after which it cools down.

#include <vector>

#include "platform/assets.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace game {

struct VehicleWeaponSet {
  std::vector<platform::Ref<platform::Transform>> ShootPos;  // each volley spawns one projectile at each
  platform::Ref<platform::Template> Projectile;  // networked ones are under resources/ and travel by name
  float FireRate = 0;                             // seconds between volleys
  int CurAmmoSpent = 0;                           // since the last cooldown
  int AmmoToSpendTilCooldown = 0;
  float Cooldown = 0;     // seconds
  float CurCooldown = 0;  // seconds left; the weapon fires at or below 0
  bool InstantiateOverNetwork = false;
  platform::Ref<platform::AudioClip> clip;  // at each muzzle, for local projectiles
  std::vector<platform::Ref<platform::GameObject>> MuzzleFlashes;

  static void Describe(platform::TypeInfo<VehicleWeaponSet>& t);
};

}  // namespace game
