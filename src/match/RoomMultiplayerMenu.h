#pragma once
// The per-map match manager; here only what the progression code and the player read.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class RoomMultiplayerMenu : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<RoomMultiplayerMenu>> instance;

  std::string gameMode;                      // the room's "GameMode"
  platform::Ref<platform::GameObject> rankUpText;  // shown on a level-up
  platform::Ref<platform::GameObject> buyMenu;     // the ammunition-and-health buy menu panel
  platform::Ref<platform::GameObject> buyGunMenu;  // the weapon buy menu panel

  static void Describe(platform::TypeInfo<RoomMultiplayerMenu>& t);
  void Awake() override;
};

}  // namespace game
