/*
 * Sends each shot of the weapon on this object to the network controller on the root of the
 * hierarchy. Awake looks both up once, and Fire picks the call by the weapon's kind and passes
 * along the one number that kind needs.
 */
#include "net/WeaponSync_Catcher.h"

#include "net/PlayerNetworkController.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "weapons/WeaponScript.h"

namespace game {

void WeaponSync_Catcher::Describe(platform::TypeInfo<WeaponSync_Catcher>&) {}
PLATFORM_COMPONENT(WeaponSync_Catcher);

void WeaponSync_Catcher::Awake() {
  weapScript = GetComponent<WeaponScript>();
  playerRoot = transform().root().gameObject();
  pnc = playerRoot->GetComponent<PlayerNetworkController>();
  // Called for its error line alone, so a misplaced component shows up at creation and not only at
  // the first shot.
  HasWeaponScript();
}

bool WeaponSync_Catcher::HasWeaponScript() const {
  if (weapScript) return true;
  world().log().Error("WeaponSync_Catcher on \"" + name() + "\": the WeaponScript must be on the same object");
  return false;
}

void WeaponSync_Catcher::Fire() {
  if (!HasWeaponScript() || !pnc || !platform::net::Network::Of(world()).client().InRoom()) return;
  const WeaponScript& weapon = *weapScript;
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      // The weapon's current error angle goes out, not the configured AimErrorAngle that
      // WeaponSync::Fire uses.
      pnc->syncMachineGun(weapon.errorAngle);
      break;
    case gunType::SHOTGUN:
      pnc->syncShotGun(weapon.ShotGun.fractions);
      break;
    case gunType::GRENADE_LAUNCHER:
      pnc->syncGrenadeLauncher(static_cast<float>(weapon.grenadeLauncher.initialSpeed));
      break;
    case gunType::KNIFE:
      pnc->syncKnife();
      break;
  }
}

}  // namespace game
