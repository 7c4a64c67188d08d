#include "net/MultiplayerBuyAmmoAndHp.h"

#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game {

void MultiplayerBuyAmmoAndHp::Describe(platform::TypeInfo<MultiplayerBuyAmmoAndHp>& t) { t.field("buyMenu", &MultiplayerBuyAmmoAndHp::buyMenu); }
PLATFORM_COMPONENT(MultiplayerBuyAmmoAndHp);

void MultiplayerBuyAmmoAndHp::Awake() { Instance = Self<MultiplayerBuyAmmoAndHp>(); }

void MultiplayerBuyAmmoAndHp::ShowMenu() {
  if (buyMenu) buyMenu->SetActive(true);
  auto ammo = AmmoDisplay::instance.get();
  if (ammo && ammo->weaponManager && ammo->weaponManager->SelectedWeapon) ammo->weaponManager->SelectedWeapon->canFire = false;
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

void MultiplayerBuyAmmoAndHp::HideMenu() {
  if (buyMenu) buyMenu->SetActive(false);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

}  // namespace game
