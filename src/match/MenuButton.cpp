#include "match/MenuButton.h"

#include "platform/field_codec.h"

namespace game {

void MenuButton::Describe(platform::TypeInfo<MenuButton>& t) {
  t.field("SetSelectedOnStart", &MenuButton::SetSelectedOnStart);
}
PLATFORM_COMPONENT(MenuButton);

}  // namespace game
