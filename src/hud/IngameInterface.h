#pragma once
// The in-match HUD and its screens; so far what the settings panel and the weapons use.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class IngameInterface : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<IngameInterface>> instance;

  platform::Ref<platform::ui::Text> QualityLevel;
  platform::Ref<platform::ui::Slider> Sensitivity;
  platform::Ref<platform::ui::Text> nadeCount;  // grenades left

  static void Describe(platform::TypeInfo<IngameInterface>& t);
  void Awake() override { instance = Self<IngameInterface>(); }

  // Shows the name and icon of the weapon taken in.
  void SetWeaponSelection(std::string weaponName);
};

}  // namespace game
