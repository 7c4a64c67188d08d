#include "match/MenuButtonHandler.h"

#include <algorithm>

#include "match/MenuButton.h"
#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(MenuButtonHandler);

void MenuButtonHandler::Awake() { instance = Self<MenuButtonHandler>(); }

void MenuButtonHandler::SetButton(MenuButton& origin) {
  // Every entry of the kind goes, a destroyed button's too: a stale entry would keep the live one selected.
  auto sameKind = [&](const MenuButtonProperty& entry) { return entry.kind == origin.kind; };
  for (auto& entry : ActiveButtons)
    if (sameKind(entry) && entry.button) entry.button->SetButtonUnSelected();
  std::erase_if(ActiveButtons, sameKind);
  ActiveButtons.push_back({origin.kind, origin.Self<MenuButton>()});
  origin.SetButtonSelected();
}

}  // namespace game
