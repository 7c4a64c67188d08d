#pragma once
// The lobby's profile panel and statistics: filled from the current account
// when the lobby asks, and kept current every frame with the online counts.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class Account;

class Stats : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Stats>> i;

  platform::Ref<platform::ui::Text> openRooms, playersPlaying, gamesPlayed, kills, deaths, experiance, gameLost, gameWin,
      botKills;

  static void Describe(platform::TypeInfo<Stats>& t);
  void Awake() override { i = Self<Stats>(); }
  void Start() override { Feed(); }
  void LateUpdate() override;

  // The profile once, the lobby's name field included.
  void Feed();

 private:
  // Everything but the name field; `lostLabel` begins the losses line.
  void ShowProfile(const Account& account, const char* lostLabel);
};

}  // namespace game
