#pragma once
// The name of the player object it sits on, drawn above it on screen.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class DrawPlayerName1 : public platform::Behaviour {
 public:
  platform::gui::GUISkin guiSKin;
  platform::Ref<platform::Transform> positionDisplay;  // the own transform when not set
  std::string playerName;
  platform::gui::GUIStyle hpStyle;

  static void Describe(platform::TypeInfo<DrawPlayerName1>& t);
  void Awake() override;
  void Update() override { playerName = name(); }
  void OnGUI() override;
};

}  // namespace game
