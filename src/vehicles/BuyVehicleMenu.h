#pragma once
// A vehicle shop point; here the closing of its panel, which the HUD's scoreboard key does too.

#include "platform/behaviour.h"

namespace game {

class BuyVehicleMenu : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> buyMenu;  // the shop panel

  static void Describe(platform::TypeInfo<BuyVehicleMenu>& t);
  void HideMenu();
};

}  // namespace game
