#pragma once
// What the two single-player set-up menus share: the enemy kind, mode, limit and map pages, the unlock lists
// they seed on first use and read, the ticks and padlocks of the entries, and the limit texts copied into
// the match settings.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/type_registry.h"

namespace game {

class MenuButton;

// One mode or enemy kind on a set-up menu's page.
struct SingleplayerGameMode {
  std::string name;  // a mode string or an enemy kind
  platform::Ref<platform::GameObject> button;
  platform::Ref<platform::GameObject> check;
  platform::Ref<platform::GameObject> padlock;

  static void Describe(platform::TypeInfo<SingleplayerGameMode>& t);
};

template <class Base>
class SingleplayerMenu : public Base {
 public:
  static inline const char* const kSetUpScene = "Singleplayer menu";

  using SingleplayerGameMode = game::SingleplayerGameMode;
  enum class SingleplayerCreateMenuScreens { Main = 0, Maps = 1 };

  std::string defaultUnlockedMap;  // the first map, from the slot that selects itself
  std::string defaultUnlockedMode = "SpFind Object;";
  std::string defaultUnlockedEnemy = "Zombies;";
  std::string gameMode;     // the mode chosen in this menu
  std::string selectedMap;  // the map the start button loads
  platform::Ref<MenuButton> spObjectButton;
  platform::Ref<MenuButton> spKillsButton;
  platform::Ref<MenuButton> spTimeButton;
  platform::Ref<MenuButton> spWaveButton;
  platform::Ref<platform::GameObject> Main;
  platform::Ref<platform::GameObject> Maps;
  // The limit picker of each mode.
  platform::Ref<platform::GameObject> FindObjectModText;
  platform::Ref<platform::GameObject> GetNumberOfKillsModText;
  platform::Ref<platform::GameObject> TimeModText;
  platform::Ref<platform::GameObject> WaveModText;
  // Objects whose text holds a picker's current number.
  platform::Ref<platform::GameObject> objectsToFindText;
  platform::Ref<platform::GameObject> zombiesToKillText;
  platform::Ref<platform::GameObject> matchTimeText;
  platform::Ref<platform::GameObject> maxAiPerPlayerText;
  std::vector<std::string> unlockedGameModes;  // for the current enemy kind
  std::vector<std::string> unlockedEnemys;
  std::vector<SingleplayerGameMode> singleplayerGameModes;
  std::vector<SingleplayerGameMode> singlePlayerEnemys;  // zombies, humans, zombie player

  // An unlocked mode becomes the match's mode and shows its limit picker; a locked one only moves the tick.
  void SetGameMode(const std::string& mode);
  void SetEnemy(const std::string& enemy);
  void SetScreen(int screen);
  void SetScreen(SingleplayerCreateMenuScreens screen) { SetScreen(static_cast<int>(screen)); }
  // The three limits into the match settings, as the menu opens.
  void SetMatchValuesInit();
  // The current mode's limit into the match settings.
  void SetMatchValues();

 protected:
  template <class Menu>
  static void DescribeMenu(platform::TypeInfo<Menu>& t);
  // The set-up scene's part of creating the menu: the first map, the enemy kind and the unlock lists.
  void CreateInSetUpScene();
  // Every limit into the match settings.
  void CopyAllLimits();

 private:
  void t();
  void Preselect();
  void ShowEntries(std::vector<SingleplayerGameMode>& entries, const std::vector<std::string>& unlocked);
  int LimitShown(const platform::Ref<platform::GameObject>& holder, int current);
};

}  // namespace game
