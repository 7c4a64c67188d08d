#pragma once
// The lobby screens; so far only what the settings panel and the connection menu use.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class LobbyInterface : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<LobbyInterface>> instance;

  platform::Ref<platform::ui::Text> QualityLevel;
  platform::Ref<platform::ui::Slider> Sensitivity;
  platform::Ref<platform::ui::InputField> MatchPassword;  // the password of the room to create
  // The profile panel.
  platform::Ref<platform::ui::InputField> PlayerNameField;
  platform::Ref<platform::ui::Slider> ExperienceBar;
  platform::Ref<platform::ui::Text> Level;
  platform::Ref<platform::ui::Text> Rank;
  platform::Ref<platform::ui::Image> RankSprite;
  int curScreen = 0;  // the last panel shown

  static void Describe(platform::TypeInfo<LobbyInterface>& t);
  void Awake() override { instance = Self<LobbyInterface>(); }

  // Fills the profile panel from the current account.
  void Feed();
  // Shows panel i.
  void SetScreen(int i);
};

}  // namespace game
