#include "net/MultiplayerBuyGunMenu.h"

#include "core/GameResources.h"
#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game {

void MultiplayerBuyGunMenu::Describe(platform::TypeInfo<MultiplayerBuyGunMenu>& t) {
  t.field("buyMenu", &MultiplayerBuyGunMenu::buyMenu).field("m_buySound", &MultiplayerBuyGunMenu::m_buySound);
}
PLATFORM_COMPONENT(MultiplayerBuyGunMenu);

void MultiplayerBuyGunMenu::Awake() { Instance = Self<MultiplayerBuyGunMenu>(); }

void MultiplayerBuyGunMenu::ShowMenu() {
  if (buyMenu) buyMenu->SetActive(true);
  auto inventory = world().FindObjectOfType<WeaponManager>();
  if (inventory && inventory->SelectedWeapon) inventory->SelectedWeapon->canFire = false;
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

void MultiplayerBuyGunMenu::HideMenu() {
  if (buyMenu) buyMenu->SetActive(false);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

}  // namespace game
