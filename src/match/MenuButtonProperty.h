#pragma once
// The selected button of one kind of menu button.

#include <string>

#include "platform/ref.h"

namespace game {

class MenuButton;

struct MenuButtonProperty {
  std::string kind;
  platform::Ref<MenuButton> button;
};

}  // namespace game
