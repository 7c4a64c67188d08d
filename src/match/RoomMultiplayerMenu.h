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

  // The local player's character in this map.
  platform::Ref<platform::GameObject> Player() const { return _Player; }
  void Player(platform::Ref<platform::GameObject> character) { _Player = std::move(character); }

  static void Describe(platform::TypeInfo<RoomMultiplayerMenu>& t);
  void Awake() override;

 private:
  platform::Ref<platform::GameObject> _Player;
};

}  // namespace game
