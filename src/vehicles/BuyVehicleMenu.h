#pragma once
// A vehicle shop point; here the opening of its panel by the interaction ray and its closing, which the
// HUD's scoreboard key does too.

#include "platform/behaviour.h"

namespace game {

class BuyVehicleMenu : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> buyMenu;  // the shop panel

  static void Describe(platform::TypeInfo<BuyVehicleMenu>& t);
  // Shows the panel and frees the cursor to use it.
  void ShowMenu();
  void HideMenu();
};

}  // namespace game
