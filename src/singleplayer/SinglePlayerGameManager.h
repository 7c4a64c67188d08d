#pragma once
// The offline match manager, reached through Instance: it hands the chosen mode to the spawner, keeps the
// match money and the HUD lines the enemies, the spawner and the player's health write, places the
// collectibles of the find-object mode one at a time, opens the pause menu on Tab, restarts the match and
// runs the end of the match with its unlocks.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class SinglePlayerGameManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<SinglePlayerGameManager>> Instance;

  std::string firstMapName = "SpEmpire";  // the map a newly unlocked mode opens with
  std::string nextMap;                    // the map a win opens next; empty at the end of a chain
  platform::Ref<platform::ui::Text> unlockedMessage;
  platform::Ref<platform::GameObject> buttonContinue;
  platform::Ref<platform::GameObject> buttonExit;
  platform::Ref<platform::GameObject> buttonRestart;
  bool wonGame = false;
  bool gameOver = false;
  platform::Ref<platform::GameObject> healthRegenCountdown;  // restarted when a zombie player is hurt
  platform::Ref<platform::Camera> roomCam;                    // the overview camera
  platform::Ref<platform::AudioListener> roomAL;              // its listener
  platform::Ref<platform::GameObject> settingsMenu;           // opened from the pause menu
  platform::Ref<platform::GameObject> weaponsAvailableGrid;   // hidden while a menu shows
  platform::Ref<platform::ui::Text> interactionText;          // the interaction ray's prompt
  platform::Ref<platform::ui::Text> hpText;                   // the health line
  int killstreak = 0;
  double timeLastKill = 0;  // wall-clock seconds of the last enemy killed
  platform::Ref<platform::ui::Text> killingSpreeText;
  bool headshot = false;  // set before a headshot kill is paid
  platform::Ref<platform::AudioClip> winSound;
  platform::Ref<platform::AudioClip> looseSound;
  platform::Ref<platform::ui::Text> expForKillText;  // the passing "+$" line
  platform::Ref<platform::ui::Text> upgradePointsText;
  int _upgradePoints = 2500;  // the money; hits that do not kill add to it directly
  platform::Ref<platform::GameObject> winScreen;  // the end screen
  platform::Ref<platform::ui::Text> timeText;     // the match clock, written by the spawner
  std::vector<platform::Ref<platform::GameObject>> activeCollectibleObjects;
  std::vector<platform::Ref<platform::Template>> collectibleObjects;
  int numberOfCollectibleObjectsToSpawn = 0;
  std::vector<platform::Ref<platform::Transform>> collectibleObjectsSpawnPoints;
  int collectibleObjectSspnawed = 0;  // collectibles found so far
  bool isSpawningObject = false;
  int lastSpawnPoint = -1;
  platform::Ref<platform::ui::Image> VehicleCrosshair;
  bool blockMe = false;  // a buy menu was open in the previous frame

  static void Describe(platform::TypeInfo<SinglePlayerGameManager>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  int upgradePoints() const { return _upgradePoints; }
  // A gain shows its "+$" line for two real seconds; every change rewrites the money line.
  void upgradePoints(int value);
  void HideExpForKillPopup();

  void ShowCrosshair(platform::ui::Sprite crosshairSprite);
  void HideCrosshair();

  void EndGame(bool Won);
  // The end of the match: sounds, account counters, unlocks, best time, mission states and the end screen.
  platform::Routine IeEndGame(bool Won);
  // Whether the end of this match has begun; the win screen counts the match only then.
  bool Ending() const { return ending_; }
  void Restart();
  // From the settings page back to the pause menu (Tab or the page's back button).
  void BackToPauseMenu();
  // Places the next collectible unless one is in the map or on its way.
  void SpawnCollectibleObjects();

 private:
  void HandOverMode();
  void ShowFindObjectGoal();
  void TabKey();
  platform::Routine PlaceCollectible();
  void Unlock();
  void UnlockNextMode(const std::string& enemy, const std::string& mode);
  void UnlockNextEnemy(const std::string& enemy);
  void ShowUnlocked(const std::string& message);
  void RecordBestTime(const std::string& mode);

  bool ending_ = false;
  bool reportedNoCollectibles_ = false;
};

}  // namespace game
