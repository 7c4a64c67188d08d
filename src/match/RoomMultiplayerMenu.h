#pragma once
// The per-map match manager; here only what the progression code reads.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class RoomMultiplayerMenu : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<RoomMultiplayerMenu>> instance;

  std::string gameMode;                      // the room's "GameMode"
  platform::Ref<platform::GameObject> rankUpText;  // shown on a level-up

  static void Describe(platform::TypeInfo<RoomMultiplayerMenu>& t);
  void Awake() override;
};

}  // namespace game
