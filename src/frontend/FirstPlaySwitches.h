#pragma once
// What the menu shows before and after the player first pressed play: `templateObjectDisable` objects only
// before, `ActiveScriptGui.toActivate` only after.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

// Plain key: 0 or absent until the first play button was pressed, then 1.
inline constexpr const char* kCheckGameConnectionKey = "CheckGameConnection";

class templateObjectDisable : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<templateObjectDisable>& t);
  void OnEnable() override;
  void firstTimePlay();
};

class ActiveScriptGui : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<ActiveScriptGui>> instance;

  platform::Ref<platform::GameObject> toActivate;

  static void Describe(platform::TypeInfo<ActiveScriptGui>& t);
  void Start() override;
  void activeTemplatePlay();
};

}  // namespace game
