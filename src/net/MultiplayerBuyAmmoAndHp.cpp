#include "net/MultiplayerBuyAmmoAndHp.h"

#include "core/GameResources.h"
#include "platform/field_codec.h"

namespace game {

void MultiplayerBuyAmmoAndHp::Describe(platform::TypeInfo<MultiplayerBuyAmmoAndHp>& t) { t.field("buyMenu", &MultiplayerBuyAmmoAndHp::buyMenu); }
PLATFORM_COMPONENT(MultiplayerBuyAmmoAndHp);

void MultiplayerBuyAmmoAndHp::Awake() { Instance = Self<MultiplayerBuyAmmoAndHp>(); }

void MultiplayerBuyAmmoAndHp::HideMenu() {
  if (buyMenu) buyMenu->SetActive(false);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

}  // namespace game
