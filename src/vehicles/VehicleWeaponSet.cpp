/*
 * Lists a mounted weapon's fields under their names for the type registry, the running
 * CurAmmoSpent and CurCooldown beside the settings; DrivableVehicle does the firing and changes
 * those two as it goes.
 */
#include "vehicles/VehicleWeaponSet.h"

#include "platform/field_codec.h"

namespace game {

void VehicleWeaponSet::Describe(platform::TypeInfo<VehicleWeaponSet>& t) {
  t.field("ShootPos", &VehicleWeaponSet::ShootPos)
      .field("Projectile", &VehicleWeaponSet::Projectile)
      .field("FireRate", &VehicleWeaponSet::FireRate)
      .field("CurAmmoSpent", &VehicleWeaponSet::CurAmmoSpent)
      .field("AmmoToSpendTilCooldown", &VehicleWeaponSet::AmmoToSpendTilCooldown)
      .field("Cooldown", &VehicleWeaponSet::Cooldown)
      .field("CurCooldown", &VehicleWeaponSet::CurCooldown)
      .field("InstantiateOverNetwork", &VehicleWeaponSet::InstantiateOverNetwork)
      .field("clip", &VehicleWeaponSet::clip)
      .field("MuzzleFlashes", &VehicleWeaponSet::MuzzleFlashes);
}

}  // namespace game
