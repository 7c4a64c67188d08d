/*
 * Matches the listed objects' visibility to the grenade count of the weapon on the same object,
 * every physics step. They therefore come back once ammunition does. Other gun types leave them
 * untouched.
 */
#include "hud/AmmoDeactivator.h"

#include "platform/field_codec.h"
#include "weapons/WeaponScript.h"

namespace game {

void AmmoDeactivator::Describe(platform::TypeInfo<AmmoDeactivator>& t) {
  t.field("objectsToDeactivate", &AmmoDeactivator::objectsToDeactivate);
}
PLATFORM_COMPONENT(AmmoDeactivator);

void AmmoDeactivator::Start() { weapScript = GetComponent<WeaponScript>(); }

void AmmoDeactivator::FixedUpdate() {
  if (!weapScript || weapScript->GunType != gunType::GRENADE_LAUNCHER) return;
  bool loaded = weapScript->grenadeLauncher.ammoCount != 0;
  for (const auto& object : objectsToDeactivate)
    if (object) object->SetActive(loaded);
}

}  // namespace game
