/*
 * Starts a grenade quick use through the weapon manager, provided no knife or grenade is already
 * in use, the gun in hand can fire and a grenade is left.
 */
#include "weapons/CrossPlatformNadeButton.h"

#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"

namespace game {

void CrossPlatformNadeButton::Describe(platform::TypeInfo<CrossPlatformNadeButton>& t) {
  t.message("Throw", &CrossPlatformNadeButton::Throw);
}
PLATFORM_COMPONENT(CrossPlatformNadeButton);

void CrossPlatformNadeButton::Throw() {
  auto inventory = WeaponManager::instance.get();
  if (!inventory || inventory->UsingKnifeOrNade) return;
  const auto& all = inventory->allWeapons;
  int index = inventory->index;
  // The index is checked against the list before it is used, and an empty slot blocks the throw.
  if (index < 0 || index >= static_cast<int>(all.size()) || !all[index] || !all[index]->canFire) return;
  if (all.size() <= WeaponManager::kGrenade || !all[WeaponManager::kGrenade] ||
      all[WeaponManager::kGrenade]->grenadeLauncher.ammoCount == 0)
    return;
  inventory->StartQuickUse(WeaponManager::kGrenade);
}

}  // namespace game
