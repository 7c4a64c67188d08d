/*
 * Looks up both buy stations through their singletons and reports whether either has an active
 * panel; an unassigned panel counts as closed, like a missing station.
 */
#include "singleplayer/BuyMenus.h"

#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/world.h"

namespace game {

bool AnyBuyMenuOpen() {
  auto open = [](const platform::Ref<platform::GameObject>& menu) { return menu && menu->activeSelf(); };
  auto health = MultiplayerBuyAmmoAndHp::Instance.get();
  auto guns = MultiplayerBuyGunMenu::Instance.get();
  return (health && open(health->buyMenu)) || (guns && open(guns->buyMenu));
}

}  // namespace game
