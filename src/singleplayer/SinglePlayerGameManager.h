#pragma once
// The offline match manager, reached through Instance: the match money, the HUD lines the enemies, the
// spawner and the player's health write, the collectibles of the find-object mode, and the end of a match.

#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class SinglePlayerGameManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<SinglePlayerGameManager>> Instance;

  bool headshot = false;    // set before a headshot kill is paid
  int _upgradePoints = 2500;  // the money; hits that do not kill add to it directly
  bool wonGame = false;
  bool gameOver = false;
  platform::Ref<platform::GameObject> healthRegenCountdown;  // restarted when a zombie player is hurt
  platform::Ref<platform::AudioListener> roomAL;              // the overview camera's listener
  platform::Ref<platform::ui::Text> interactionText;          // the interaction ray's prompt
  platform::Ref<platform::ui::Text> hpText;                   // the health line
  int killstreak = 0;
  double timeLastKill = 0;  // wall-clock seconds of the last enemy killed
  platform::Ref<platform::ui::Text> killingSpreeText;
  platform::Ref<platform::ui::Text> timeText;  // the match clock, written by the spawner
  std::vector<platform::Ref<platform::GameObject>> activeCollectibleObjects;
  int numberOfCollectibleObjectsToSpawn = 0;
  int collectibleObjectSspnawed = 0;  // collectibles found so far

  static void Describe(platform::TypeInfo<SinglePlayerGameManager>& t);
  void Awake() override;

  int upgradePoints() const { return _upgradePoints; }
  void upgradePoints(int value);

  void EndGame(bool Won);
  // The end of the match: its outcome, once per match, and the spawner stops.
  platform::Routine IeEndGame(bool Won);
};

}  // namespace game
