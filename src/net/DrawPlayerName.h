#pragma once
// The name and health bar drawn above another player's character, the bar coloured by the health left. The
// rules of teams switch it on and off.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class PlayerDamage;

class DrawPlayerName : public platform::Behaviour {
 public:
  platform::gui::GUISkin guiSKin;
  platform::Ref<platform::Transform> positionDisplay;  // the own transform when not set
  platform::Ref<platform::Texture> hpLine;             // the bar's fill
  std::string playerName;
  platform::Ref<PlayerDamage> pd;
  platform::gui::GUIStyle hpStyle;
  int rank = 0;
  platform::Ref<platform::Texture> rankSprite;  // kept for the badge; not drawn

  static void Describe(platform::TypeInfo<DrawPlayerName>& t);
  void Awake() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace game
