#include "net/MultiplayerBuyGunMenu.h"

#include "platform/field_codec.h"

namespace game {

void MultiplayerBuyGunMenu::Describe(platform::TypeInfo<MultiplayerBuyGunMenu>& t) { t.field("buyMenu", &MultiplayerBuyGunMenu::buyMenu); }
PLATFORM_COMPONENT(MultiplayerBuyGunMenu);

void MultiplayerBuyGunMenu::Awake() { Instance = Self<MultiplayerBuyGunMenu>(); }

}  // namespace game
