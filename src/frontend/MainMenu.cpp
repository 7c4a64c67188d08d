/*
 * Runs the menu on two flags: startGame holds until the start button is pressed, and mainMenu says
 * whether the windows are open. Start opens the menu, Update handles the keys and the timer, and
 * OnGUI draws the windows, whose callbacks change the state. Pause turns mainMenu into a time
 * scale, so code that changes the flag has to call it afterwards.
 */
#include "frontend/MainMenu.h"

#include <cmath>

#include "platform/field_codec.h"
#include "platform/quality_settings.h"
#include "platform/scene.h"
#include "platform/ui/gui.h"
#include "vehicles/BuyVehicleMenu.h"

namespace game {

namespace gui = platform::gui;

namespace {

const char* const kKeyHelp[] = {"Tab - Main Menu",    "Q - slow motion",       "P - Fullscreen",    "C - crouch",
                                "Left Ctrl - prone",  "LMB - fire",            "RMB - aim",         "F - weapon pick up",
                                "R - reload",         "Left Shift - run",      "Space - jump",      "1/2 - weapon change",
                                "While selected STW-25 press G for flashlight"};

const platform::Color kHighlight{1, 0.85f, 0.2f, 1};

std::string ResolutionText(const platform::Resolution& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height);
}

// "{0:0}:{1:00}": whole minutes, then the whole seconds left over.
std::string MinutesAndSeconds(float seconds) {
  // 125.7 seconds gives 2 minutes and a rest of 5, shown as "2:05".
  int minutes = static_cast<int>(std::floor(seconds / 60));
  int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

void MainMenu::Describe(platform::TypeInfo<MainMenu>& t) {
  t.field("guiStyle", &MainMenu::guiStyle)
      .field("objective", &MainMenu::objective)
      .field("showTime", &MainMenu::showTime)
      .field("finishedGame", &MainMenu::finishedGame)
      .field("resolutionIndex", &MainMenu::resolutionIndex)
      .message("Pause", &MainMenu::Pause);
}
PLATFORM_COMPONENT(MainMenu);

void MainMenu::Start() {
  if (auto player = world().FindWithTag("Player"))
    weaponManager = player->transform().root().gameObject().GetComponentInChildren<WeaponManager>(true);
  mainMenu = true;
  Invoke("Pause", 0.01f);
  resolutions = platform::Display::Of(world()).resolutions;
  // The middle entry, or the lower of two: 5 entries give 2, 4 give 1. An empty list gives -1 / 2
  // = 0, which the range checks in Update and SelectedResolution turn away.
  resolutionIndex = (static_cast<int>(resolutions.size()) - 1) / 2;
  QualityNames = platform::QualitySettings::names();
}

// Sets the scale from the flag instead of toggling it, so a repeated call changes nothing. The
// paused scale is tiny but not zero, so scaled time still creeps on.
void MainMenu::Pause() { world().time().SetTimeScale(mainMenu ? kPausedTimeScale : 1); }

void MainMenu::Update() {
  auto& input = world().input();
  if (startGame) {
    // Repeated every frame until the start, so a weapon selected in the meantime is put away too;
    // StartTheGame brings it back.
    if (weaponManager && weaponManager->SelectedWeapon) weaponManager->SelectedWeapon->gameObject().SetActive(false);
  } else {
    // Counts scaled time: with the menu open it gains only 0.0001 of a second per real second.
    if (!finishedGame) timer += world().time().deltaTime();
    if (input.GetKeyDown("Tab")) {
      mainMenu = !mainMenu;
      // Closing a shop resumes the game, so the shops close before the menu pauses it.
      for (auto& shop : world().FindObjectsOfType<BuyVehicleMenu>()) shop->HideMenu();
      Pause();
    }
  }
  if (input.GetKeyDown("P")) {
    auto& display = platform::Display::Of(world());
    display.SetFullScreen(!display.fullScreen());
    // Leaving full screen gives the window the chosen resolution; entering it sets none here.
    if (!display.fullScreen() && resolutionIndex >= 0 && resolutionIndex < static_cast<int>(resolutions.size())) {
      const auto& r = resolutions[static_cast<size_t>(resolutionIndex)];
      display.SetResolution(r.width, r.height, display.fullScreen());
    }
  }
}

void MainMenu::OnGUI() {
  gui::SetSkin(guiStyle);
  gui::SetColor({1, 1, 1, 0.7f});
  // Worked out before the windows are drawn and even with showTime off, because MainMenuDisplay
  // shows it once the game is finished.
  niceTime = MinutesAndSeconds(timer);
  float w = static_cast<float>(gui::ScreenWidth());
  float h = static_cast<float>(gui::ScreenHeight());
  if (showTime) {
    if (!finishedGame)
      gui::Box({w / 2 - 50, 40, 100, 30}, niceTime);
    else
      gui::Box({w / 2 - 100, 40, 200, 30}, "Your Time | " + niceTime);
  }
  if (!mainMenu) return;
  gui::Window(0, {w / 2 - 250, h / 2 - 150, 500, 300}, [this](int id) { MainMenuDisplay(id); }, "Main Menu");
  gui::Window(1, {w / 2 - 240, h / 2 - 100, 150, 100}, [this](int id) { Resolutions(id); }, "Resolution");
  gui::Window(2, {w / 2 - 85, h / 2 - 100, 150, 100}, [this](int id) { QualityWindow(id); }, "Quality");
}

std::string MainMenu::SelectedResolution() const {
  if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) return {};
  return ResolutionText(resolutions[static_cast<size_t>(resolutionIndex)]);
}

void MainMenu::MainMenuDisplay(int) {
  namespace layout = gui::layout;
  auto& quality = world().system<platform::QualitySettings>();
  layout::Space(10);
  layout::BeginHorizontal();
  layout::Box(SelectedResolution());
  layout::Box(quality.name());
  layout::EndHorizontal();
  // The resolution and quality windows stand over this space, down to 150 pixels below the menu's top; the
  // button goes under them, where it can be read.
  layout::Space(98);
  if (startGame) {
    if (layout::Button("Start Game")) StartTheGame();
  } else if (layout::Button("Restart Game")) {
    // The open menu holds the scale at 0.0001, so it goes back to 1 before scene 0 is loaded.
    world().time().SetTimeScale(1);
    world().scenes().LoadScene(0);
  }
  // A copy of the skin's label style, so the green does not spread to the key help below.
  platform::gui::GUIStyle green = gui::skin().label;
  green.textColor = {0, 1, 0, 1};
  layout::Label(finishedGame ? "Objective: Completed with time: " + niceTime + " min" : objective, green);
  layout::Space(5);
  scroll = layout::BeginScrollView(scroll);
  for (const char* line : kKeyHelp) layout::Label(line);
  layout::EndScrollView();
}

// Both flags fall before Pause, which reads mainMenu to bring the scale back to 1. The weapon's
// object, kept inactive by Update until now, is switched on before TakeFirstWeapon gets it.
void MainMenu::StartTheGame() {
  startGame = false;
  mainMenu = false;
  Pause();
  if (!weaponManager || !weaponManager->SelectedWeapon) return;
  weaponManager->SelectedWeapon->gameObject().SetActive(true);
  weaponManager->TakeFirstWeapon(weaponManager->SelectedWeapon);
}

void MainMenu::Resolutions(int id) {
  namespace layout = gui::layout;
  gui::BringWindowToFront(id);
  auto& display = platform::Display::Of(world());
  const auto& screen = world().screen();
  scroll2 = layout::BeginScrollView(scroll2);
  for (size_t i = 0; i < resolutions.size(); ++i) {
    const auto& r = resolutions[i];
    // Marks the size the screen has now, not the one resolutionIndex names. The two can differ, as
    // after Start, which picks the middle entry without applying it.
    bool current = r.width == screen.width && r.height == screen.height;
    gui::SetColor(current ? kHighlight : platform::Color{1, 1, 1, 0.7f});
    if (layout::Button(ResolutionText(r))) {
      resolutionIndex = static_cast<int>(i);
      display.SetResolution(r.width, r.height, display.fullScreen());
    }
  }
  // The loop leaves the colour of its last button set, so the common one is put back.
  gui::SetColor({1, 1, 1, 0.7f});
  layout::EndScrollView();
}

void MainMenu::QualityWindow(int) {
  namespace layout = gui::layout;
  auto& quality = world().system<platform::QualitySettings>();
  scroll3 = layout::BeginScrollView(scroll3);
  for (size_t i = 0; i < QualityNames.size(); ++i) {
    // The position in QualityNames serves as the level number, so the list must keep the order it
    // was given in.
    bool current = static_cast<int>(i) == quality.GetQualityLevel();
    gui::SetColor(current ? kHighlight : platform::Color{1, 1, 1, 0.7f});
    if (layout::Button(QualityNames[i])) quality.SetQualityLevel(static_cast<int>(i));
  }
  gui::SetColor({1, 1, 1, 0.7f});
  layout::EndScrollView();
}

}  // namespace game
