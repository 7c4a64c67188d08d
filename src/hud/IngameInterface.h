#pragma once
// The HUD of an online match and its screens: playing (-1), pause (0), scoreboard (1), settings (2), all
// panels closed (3) and match over (4). It also shows the match money with a "+$" popup for every gain,
// the selected weapon and the vehicle crosshair. Outside a room it switches itself off.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class RoomMultiplayerMenu;
class ScoreBoard;
class ScoreboardDM;
class eztimer;

class IngameInterface : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<IngameInterface>> instance;

  platform::Ref<platform::ui::Text> TDMBestTeamKills;  // written by the match manager
  platform::Ref<platform::ui::Text> deathUIText;       // hidden by the match manager at a round's end
  platform::Ref<eztimer> restartTimer;                 // the restart countdown after a match
  platform::Ref<platform::ui::Text> expForKillText;    // the "+$" gain popup
  platform::Ref<platform::ui::Text> upgradePointsText;  // the money
  bool headshot = false;  // set before a headshot bonus is paid; the next gain consumes it
  int _upgradePoints = 1000;
  platform::Ref<platform::ui::RawImage> m_WeaponIcon;
  platform::Ref<platform::ui::Text> m_WeaponNameText;
  platform::Ref<platform::GameObject> Menu;              // the pause menu
  platform::Ref<platform::GameObject> Scores;            // the team scoreboard ("TDM")
  platform::Ref<platform::GameObject> ScoresDM;          // the free-for-all scoreboard
  platform::Ref<platform::GameObject> Settings;          // the settings panel
  platform::Ref<platform::GameObject> TimeAndScoresTDM;  // the playing bars
  platform::Ref<platform::GameObject> TimeAndScoresDM;
  platform::Ref<platform::GameObject> WinMatch;
  platform::Ref<platform::GameObject> LoseMatch;
  platform::Ref<platform::GameObject> DrawMatch;
  platform::Ref<platform::GameObject> WinScreen;  // the HUD's root panel
  platform::Ref<game::ScoreBoard> ScoreBoard;
  platform::Ref<game::ScoreboardDM> DMBoard;
  platform::Ref<platform::ui::Text> Time;  // the bars' texts, written by the match manager
  platform::Ref<platform::ui::Text> TeamAScore;
  platform::Ref<platform::ui::Text> TeamBScore;
  platform::Ref<platform::ui::Text> TimeDM;
  platform::Ref<platform::ui::Text> BestPlayerScore;
  platform::Ref<platform::ui::Text> BestPlayerKills;
  platform::Ref<platform::ui::Text> QualityLevel;  // the settings controls
  platform::Ref<platform::ui::Slider> Sensitivity;
  platform::Ref<platform::ui::Text> nadeCount;  // grenades left; hidden in "GunGame"
  static constexpr int kPlayingScreen = -1;  // curScreen while nothing lies over the view
  int curScreen = kPlayingScreen;
  platform::Ref<platform::ui::Text> WinText;  // the match-over headline
  platform::Ref<platform::AudioClip> WinSound;  // played by the match manager at game over
  platform::Ref<platform::AudioClip> LoseSound;
  platform::Ref<platform::AudioClip> DrawSound;
  platform::Ref<platform::ui::Image> VehicleCrosshair;  // while driving an armed vehicle
  platform::Ref<platform::ui::Image> ReloadingSprite;   // a vehicle weapon's cooldown
  bool buyOpenLastFrame = false;

  static void Describe(platform::TypeInfo<IngameInterface>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void SetScreen(int i);
  int upgradePoints() const { return _upgradePoints; }
  // A gain shows its popup for 2 s of real time; every change rewrites the money.
  void upgradePoints(int value);
  // A gain that shows no popup: bots hurt but not killed pay the damage this way.
  void AddUpgradePointsQuietly(int gain);
  void FeedScoreboard();
  void UpdatePlayerCount();
  void SetWeaponSelection(std::string weaponName);
  void ShowCrosshair(platform::ui::Sprite sprite);
  void HideCrosshair();
  void HideExpForKillPopup();

 private:
  void ShowPanels(int i);
  void ShowMatchOver();
  void ToggleScoreboard();
  void TogglePause();
  platform::Routine HideGainPopup();
  void ShowUpgradePoints();
  // The gun in hand's picture, name, ammunition and slots, and the grenades: a driver sees his vehicle's instead.
  void ShowOnFootWeapon(const RoomMultiplayerMenu& manager);

  // Whether this round's match-over screen was shown; the next round's playing screens clear it.
  bool matchOverShown_ = false;
};

}  // namespace game
