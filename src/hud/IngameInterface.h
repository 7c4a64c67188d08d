#pragma once
// The in-match HUD and its screens; so far only what the settings panel uses.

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

  static void Describe(platform::TypeInfo<IngameInterface>& t);
  void Awake() override { instance = Self<IngameInterface>(); }
};

}  // namespace game
