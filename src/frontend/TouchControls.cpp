#include "frontend/TouchControls.h"

#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "platform/touch_button.h"
#include "platform/world.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game {

namespace {

// Offline the match is over once the player died or won; online he waits for a character (the team choice,
// the respawn count) or the match has ended.
bool NothingToControl() {
  if (auto manager = SinglePlayerGameManager::Instance.get()) return manager->gameOver || Shown(manager->winScreen);
  if (auto match = RoomMultiplayerMenu::instance.get()) return match->roundEnded || !match->Player();
  return false;
}

}  // namespace

void TouchControls::Describe(platform::TypeInfo<TouchControls>& t) {
  t.field("controls", &TouchControls::controls)
      .field("toggle", &TouchControls::toggle)
      .field("followChoice", &TouchControls::followChoice)
      .message("Switched", &TouchControls::Switched);
}
PLATFORM_COMPONENT(TouchControls);

bool TouchControls::Chosen(platform::World& world) {
  auto& prefs = world.prefs();
  return prefs.HasKey(kKey) ? prefs.GetInt(kKey) == 1 : world.system<platform::TouchScreen>().active;
}

void TouchControls::Start() {
  if (toggle) toggle->SetIsOnWithoutNotify(Chosen(world()));
  Apply();
}

void TouchControls::Update() { Apply(); }

void TouchControls::Switched() {
  if (!toggle) return;
  world().prefs().SetInt(kKey, toggle->isOn() ? 1 : 0);
  for (auto& each : world().FindObjectsOfType<TouchControls>()) each->Apply();
}

void TouchControls::Apply() {
  if (!controls || !followChoice) return;
  const bool shown = Chosen(world()) && !NothingToControl();
  if (controls->activeSelf() != shown) controls->SetActive(shown);
}

}  // namespace game
