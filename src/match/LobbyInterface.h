#pragma once
// The lobby screens; so far only what the settings panel uses.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class LobbyInterface : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<LobbyInterface>> instance;

  platform::Ref<platform::ui::Text> QualityLevel;
  platform::Ref<platform::ui::Slider> Sensitivity;

  static void Describe(platform::TypeInfo<LobbyInterface>& t);
  void Awake() override { instance = Self<LobbyInterface>(); }
};

}  // namespace game
