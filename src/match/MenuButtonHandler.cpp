#include "match/MenuButtonHandler.h"

#include "platform/field_codec.h"

namespace game {

void MenuButtonHandler::Awake() { instance = Self<MenuButtonHandler>(); }

PLATFORM_COMPONENT(MenuButtonHandler);

}  // namespace game
