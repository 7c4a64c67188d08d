#pragma once
// The welcome window of the login scene: greets the player with name, level,
// experience bar and rank badge, and lists the account's statistics once its
// ranking position has been asked for.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class WelcomeWindowBehaviour : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WelcomeWindowBehaviour>> instance;

  platform::Ref<platform::ui::Text> Welcome;
  platform::Ref<platform::ui::Slider> experience;
  platform::Ref<platform::ui::Text> Level;
  platform::Ref<platform::ui::Image> Rank;
  platform::Ref<platform::ui::Text> experiance, gamesPlayed, kills, deaths, gameLost, gameWin, botKills;
  platform::Ref<platform::ui::Text> spPlayed, spWin, spLose, spBotKills, spDeath;

  static void Describe(platform::TypeInfo<WelcomeWindowBehaviour>& t);
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Fills the greeting and starts the ranking fetch, after which the statistics are written.
  void SetUserInfo(std::string username, float exp, int level);

 private:
  // A guest profile unless a player is logged in, then the greeting.
  void Greet();
  // The level, its bar and its badge.
  void ShowLevel(float exp, int level);
  platform::Routine ShowStatistics();
  int sceneLoaded_ = 0;
  // Nothing has played on this device before: the greeting says "Welcome", not "Welcome back".
  bool firstLaunch_ = false;
  int shownLevel_ = 0;
};

}  // namespace game
