#pragma once
// The menu of a single test map, drawn by the immediate-mode GUI: a start window with the key help, the
// resolution and quality choosers and the objective, a run timer, the game paused while it is open, and
// full screen on P.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/display.h"
#include "platform/ui/gui_style.h"
#include "weapons/WeaponManager.h"

namespace game {

class MainMenu : public platform::Behaviour {
 public:
  static constexpr float kPausedTimeScale = 0.0001f;

  platform::gui::GUISkin guiStyle;
  std::string objective;
  bool showTime = true;
  bool finishedGame = false;
  platform::Ref<WeaponManager> weaponManager;
  bool startGame = true;
  float timer = 0;
  bool mainMenu = false;
  std::vector<platform::Resolution> resolutions;
  std::vector<std::string> QualityNames;
  int resolutionIndex = 3;
  platform::vec2 scroll{0}, scroll2{0}, scroll3{0};
  std::string niceTime;

  static void Describe(platform::TypeInfo<MainMenu>& t);
  void Start() override;
  void Update() override;
  void OnGUI() override;

  void Pause();

 private:
  void MainMenuDisplay(int id);
  void Resolutions(int id);
  void QualityWindow(int id);
  void StartTheGame();
  std::string SelectedResolution() const;
};

}  // namespace game
