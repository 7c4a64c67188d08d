#include "match/RoomMultiplayerMenu.h"

#include "platform/field_codec.h"

namespace game {

void RoomMultiplayerMenu::Describe(platform::TypeInfo<RoomMultiplayerMenu>& t) {
  t.field("rankUpText", &RoomMultiplayerMenu::rankUpText)
      .field("buyMenu", &RoomMultiplayerMenu::buyMenu)
      .field("buyGunMenu", &RoomMultiplayerMenu::buyGunMenu);
}

void RoomMultiplayerMenu::Awake() { instance = Self<RoomMultiplayerMenu>(); }

PLATFORM_COMPONENT(RoomMultiplayerMenu);

}  // namespace game
