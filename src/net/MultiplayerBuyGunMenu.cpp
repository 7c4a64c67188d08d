/*
 * Opens and closes the weapon panel for a map station. Start prefers the match manager's panel to
 * the one set on the component, ShowMenu notes the frame and opens it, and Update gives that frame
 * to the close-key test and hides the panel when it succeeds.
 */
#include "net/MultiplayerBuyGunMenu.h"

#include "match/RoomMultiplayerMenu.h"
#include "net/BuyStation.h"
#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"

namespace game {

void MultiplayerBuyGunMenu::Describe(platform::TypeInfo<MultiplayerBuyGunMenu>& t) {
  t.field("buyMenu", &MultiplayerBuyGunMenu::buyMenu)
      .field("m_buySound", &MultiplayerBuyGunMenu::m_buySound)
      .message("ShowMenu", &MultiplayerBuyGunMenu::ShowMenu)
      .message("HideMenu", &MultiplayerBuyGunMenu::HideMenu);
}
PLATFORM_COMPONENT(MultiplayerBuyGunMenu);

void MultiplayerBuyGunMenu::Awake() { Instance = Self<MultiplayerBuyGunMenu>(); }

void MultiplayerBuyGunMenu::Start() {
  if (auto manager = RoomMultiplayerMenu::instance.get(); manager && manager->buyGunMenu) buyMenu = manager->buyGunMenu;
}

void MultiplayerBuyGunMenu::Update() {
  if (buy_station::CloseKeyPressed(*this, openedFrame_)) HideMenu();
}

void MultiplayerBuyGunMenu::ShowMenu() {
  openedFrame_ = world().time().frameCount();
  // Looked up at each opening, so no reference to an earlier weapon manager is kept.
  buy_station::Open(buyMenu.get(), world().FindObjectOfType<WeaponManager>().get());
}

void MultiplayerBuyGunMenu::HideMenu() { buy_station::Close(buyMenu.get()); }

}  // namespace game
