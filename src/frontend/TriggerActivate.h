#pragma once
// The test map's finish zone: inside it, F takes the player to the reward point, hands out the extra guns
// and stops the run timer.

#include "frontend/MainMenu.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class TriggerActivate : public platform::Behaviour {
 public:
  static inline const char* const kPrompt = "Press ´F´ for MORE GUNS!        ";

  platform::gui::GUISkin guiStyle;
  platform::Ref<platform::GameObject> weaps;  // the extra weapons
  platform::Ref<platform::Transform> teleportPoint;
  platform::Ref<MainMenu> mm;
  bool inside = false;
  platform::Ref<platform::GameObject> player;

  static void Describe(platform::TypeInfo<TriggerActivate>& t);
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace game
