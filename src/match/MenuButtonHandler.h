#pragma once
// The selected menu button of each kind in a scene.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class MenuButton;

struct MenuButtonProperty {
  std::string kind;
  platform::Ref<MenuButton> button;
};

class MenuButtonHandler : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<MenuButtonHandler>> instance;

  std::vector<MenuButtonProperty> ActiveButtons;

  void Awake() override;
};

}  // namespace game
