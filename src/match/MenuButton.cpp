/*
 * Animates a menu button and turns its clicks into an action. Awake records the resting scale and
 * colour, which Start and Update depend on. A click shrinks the button, reports it to
 * MenuButtonHandler and calls Run; Update then eases the scale back and fades the image to
 * curColor, which the selection methods change. A button marked to start selected goes through the
 * same Click, with `real` false so that Run can tell the two apart.
 */
#include "match/MenuButton.h"

#include <algorithm>

#include "core/m_PrefsHandler.h"
#include "match/MenuButtonHandler.h"
#include "platform/field_codec.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"

PLATFORM_ENUM_NAMES(game::ButtonAction, "Keep", "Reset", "Recover", "GoLoginMain", "ShowRegister", "PlayAsGuest",
                    "Login", "Register", "Singleplayer", "JoinRegionUS", "JoinRegionEU", "JoinRegionAS", "ShowLoadout",
                    "ShowCreate", "ShowFind", "ShowPlayers", "GetTop", "GetWorst", "CreateRoom", "JoinRoom",
                    "OpenMenuSettings", "OpenChangeRegion", "IngameResume", "IngameChangeTeam", "IngameSettings",
                    "IngameDisconnect", "JoinTeam", "None", "HowToPlay", "Credits", "LogOut", "SwapWeaponUiButton",
                    "RefreshServerList", "ContinueToNextMap", "LoadMapSp", "FightAgainstZombies",
                    "FightAgainstSoldiers", "ImZombie", "FindObject", "KillANumberOfZombies", "TimeToSurvive",
                    "WaveSystem", "Characters", "JoinRegionRU");

namespace game {

namespace {

constexpr float kColourRate = 25;
constexpr float kScaleRate = 15;
constexpr float kPressShrink = 0.5f;

// The share of the remaining distance to cover this frame. At rate 25, a frame of 0.02 s gives
// 0.5; one of 0.1 s would give 2.5 and overshoot the target, so it is held at 1.
float Fraction(float dt, float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); }

platform::Color Towards(platform::Color c, const platform::Color& target, float t) {
  c.r += (target.r - c.r) * t;
  c.g += (target.g - c.g) * t;
  c.b += (target.b - c.b) * t;
  c.a += (target.a - c.a) * t;
  return c;
}

// The menus whose buttons may select and click themselves when they open.
bool IsMenuScene(const std::string& scene) { return scene == "Singleplayer menu" || scene == "Main" || scene == "LOGIN"; }

// The enemy an enemy-kind button chooses; empty for every other action.
const char* EnemyOf(ButtonAction action) {
  switch (action) {
    case ButtonAction::FightAgainstZombies: return "Zombies";
    case ButtonAction::FightAgainstSoldiers: return "Humans";
    case ButtonAction::ImZombie: return "ImZombie";
    default: return "";
  }
}

}  // namespace

void MenuButton::Describe(platform::TypeInfo<MenuButton>& t) {
  t.field("action", &MenuButton::action)
      .field("SelectedColor", &MenuButton::SelectedColor)
      .field("kind", &MenuButton::kind)
      .field("SetSelectedOnStart", &MenuButton::SetSelectedOnStart);
}
PLATFORM_COMPONENT(MenuButton);

void MenuButton::Awake() {
  originalScale = transform().localScale();
  if (auto image = GetComponent<platform::ui::Image>()) NormalColor = image->color;
  // A fully transparent selection colour would make the image fade out when selected, so it counts
  // as unset.
  if (SelectedColor.a <= 0) SelectedColor = platform::Color::White();
}

void MenuButton::Start() {
  curColor = NormalColor;
  if (!StartsSelected()) return;
  if (auto handler = MenuButtonHandler::instance.get()) handler->SetButton(*this);
  Click(false);
}

// Enemy buttons need more than the flag: their enemy must match the saved one. With "Humans"
// saved, only a FightAgainstSoldiers button of that kind starts selected.
bool MenuButton::StartsSelected() const {
  if (!SetSelectedOnStart || !IsMenuScene(world().scenes().activeScene().name())) return false;
  if (kind != "spEnemy") return true;
  std::string enemy = EnemyOf(action);
  // The empty test matters when nothing is saved: the default "" would otherwise equal the "" of a
  // button that chooses no enemy.
  return !enemy.empty() && m_PrefsHandler::GetString("LastSpEnemy", "") == enemy;
}

void MenuButton::Update() {
  float dt = world().time().deltaTime();
  if (auto image = GetComponent<platform::ui::Image>()) image->color = Towards(image->color, curColor, Fraction(dt, kColourRate));
  platform::vec3 scale = transform().localScale();
  // Covers part of the way back each frame: pressed from 1 to 0.5, a frame of 0.02 s has a share
  // of 0.3 and gives 0.5 + 0.5 * 0.3 = 0.65.
  transform().SetLocalScale(scale + (originalScale - scale) * Fraction(dt, kScaleRate));
}

// Shrinks from the current scale, not the resting one, and leaves the way back to Update. The
// handler hears of the button before its action runs.
void MenuButton::Click(bool real) {
  transform().SetLocalScale(transform().localScale() - platform::vec3(kPressShrink));
  if (auto handler = MenuButtonHandler::instance.get()) handler->SetButton(*this);
  Run(real);
}

}  // namespace game
