#pragma once
// The single-player set-up menu that the option pickers report to. Here: its limit texts, copying them
// into the match settings, and the campaign menu's use of it, which only prepares the pickers below it.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class SingleplayerCreateMenuSP : public platform::Behaviour {
 public:
  static inline const char* const kSetUpScene = "Singleplayer menu";

  static inline platform::WorldLocal<platform::Ref<SingleplayerCreateMenuSP>> Instance;

  std::string gameMode;  // the mode chosen in this menu
  // Objects whose text holds a picker's current number.
  platform::Ref<platform::GameObject> objectsToFindText;
  platform::Ref<platform::GameObject> zombiesToKillText;
  platform::Ref<platform::GameObject> matchTimeText;
  platform::Ref<platform::GameObject> maxAiPerPlayerText;

  static void Describe(platform::TypeInfo<SingleplayerCreateMenuSP>& t);
  void Awake() override;

  // In the set-up scene the current mode's limit, elsewhere all four, into the match settings.
  void SetMatchValues();
};

}  // namespace game
