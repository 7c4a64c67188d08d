// Every weapon of the catalogue is a working first-person weapon of its kind.

#include <string>

#include "platform/net/network.h"
#include "weapons/WeaponScript.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

TEST_F(WeaponsOnTestMap, EveryCatalogueWeaponHasATemplateOfItsKindUnderItsOwnName) {
  // The templates are inspected as they stand, without being put into a world, so a missing
  // reference shows up here under the weapon's name.
  for (const Weapon& entry : GameResources::instance->GameWeapons) {
    SCOPED_TRACE(entry.Name);
    ASSERT_TRUE(entry.Template);
    auto weapon = entry.Template->root().GetComponent<WeaponScript>();
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->weaponName, entry.Name) << "the HUD, pick-ups and refills match weapons by this name";
    EXPECT_TRUE(weapon->firePoint);
    // Each kind keeps its references in a member of its own, so only the member that GunType
    // selects is checked.
    switch (weapon->GunType) {
      case gunType::MACHINE_GUN:
        EXPECT_TRUE(weapon->machineGun.bullet && weapon->machineGun.fireSound && weapon->machineGun.reloadSound);
        EXPECT_TRUE(weapon->machineGun.muzzleFlashEffect);
        break;
      case gunType::SHOTGUN:
        EXPECT_TRUE(weapon->ShotGun.bullet && weapon->ShotGun.fireSound && weapon->ShotGun.reloadSound);
        EXPECT_TRUE(weapon->ShotGun.smoke);
        break;
      case gunType::GRENADE_LAUNCHER:
        EXPECT_TRUE(weapon->grenadeLauncher.projectile && weapon->grenadeLauncher.fireSound);
        break;
      case gunType::KNIFE:
        EXPECT_TRUE(weapon->knife.bullet && weapon->knife.fireSound);
        break;
    }
  }
  // Code that uses the fixed indices kKnife and kGrenade relies on the order of the catalogue.
  // Moving either entry fails here.
  EXPECT_EQ(GameResources::instance->GameWeapons[WeaponManager::kKnife].Template->root().GetComponent<WeaponScript>()->GunType,
            gunType::KNIFE);
  EXPECT_EQ(GameResources::instance->GameWeapons[WeaponManager::kGrenade].Name, WeaponScript::kHandGrenade);
}

TEST_F(WeaponsOnTestMap, EveryCatalogueWeaponTakesTheFieldWithoutAnError) {
  for (const Weapon& entry : GameResources::instance->GameWeapons) {
    SCOPED_TRACE(entry.Name);
    // These two are not put through the firing round below.
    if (entry.Name == "Knife" || entry.Name == "Grenade") continue;
    Arm({"Pistol", entry.Name.c_str()});
    WeaponScript& gun = InHand();
    EXPECT_EQ(gun.weaponName, entry.Name);
    // The button is held for 0.3 s and then let go, so that the next weapon starts without a
    // pressed trigger.
    world.input().SetMouseButton(0, true);
    world.StepSeconds(0.3f);
    world.input().SetMouseButton(0, false);
    EXPECT_GT(gun.lastShot, 0) << "it fired";
  }
  // One world serves all the weapons, so its log is read once after the loop and covers every one
  // of them.
  for (const auto& line : world.log().lines()) EXPECT_FALSE(line.error) << line.text;
}

}  // namespace
}  // namespace game::testing
