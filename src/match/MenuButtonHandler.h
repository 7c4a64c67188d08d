#pragma once
// The radio groups of a scene's menu buttons: per kind, the one button shown selected.

#include <vector>

#include "match/MenuButtonProperty.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class MenuButtonHandler : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<MenuButtonHandler>> instance;

  std::vector<MenuButtonProperty> ActiveButtons;

  void Awake() override;

  // Makes origin the selected button of its kind; the one selected before is shown unselected.
  void SetButton(MenuButton& origin);
};

}  // namespace game
