/*
 * Decides each frame whether the on-screen controls are visible, from the stored choice and the
 * state of the match. Chosen reads the preference, Apply combines it with NothingToControl and
 * switches the object, and Switched writes the preference and has every copy apply it at once. The
 * static queries keep no state of their own: they read the preferences, the touch screen, the
 * input and the interface's press target afresh on each call.
 */
#include "frontend/TouchControls.h"

#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "platform/touch_button.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game {

namespace {

// Offline the match is over once the player died or won; online once the match has ended.
bool NothingToControl() {
  // An offline manager decides alone; the online match is asked only when there is none, and with
  // neither the controls stay available.
  if (auto manager = SinglePlayerGameManager::Instance.get()) return manager->gameOver || Shown(manager->winScreen);
  if (auto match = RoomMultiplayerMenu::instance.get()) return match->roundEnded;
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
  // A stored 0 hides the controls even on a touch screen; the device decides only while no choice
  // is stored.
  return prefs.HasKey(kKey) ? prefs.GetInt(kKey) == 1 : world.system<platform::TouchScreen>().active;
}

bool TouchControls::OnDesktop(platform::World& world) {
  return !world.system<platform::TouchScreen>().active && Chosen(world);
}

bool TouchControls::DraggingTheView(platform::World& world) {
  return world.input().GetMouseButton(0) && !world.system<platform::ui::UiSystem>().pressTarget();
}

bool TouchControls::HoldingTheTrigger(platform::World& world) {
  const auto& target = world.system<platform::ui::UiSystem>().pressTarget();
  // The button must sit on the pressed object itself, and its key must be the fire button's.
  auto button = target ? target->GetComponent<platform::TouchButton>() : nullptr;
  return button && button->key == "Mouse0";
}

void TouchControls::Start() {
  // Set without notifying, since a notification could run Switched and store the device's default
  // as if the player had chosen it.
  if (toggle) toggle->SetIsOnWithoutNotify(Chosen(world()));
  Apply();
}

void TouchControls::Update() { Apply(); }

void TouchControls::Switched() {
  if (!toggle) return;
  // Stored before the loop, because each copy's Apply reads the choice back from the preferences.
  world().prefs().SetInt(kKey, toggle->isOn() ? 1 : 0);
  for (auto& each : world().FindObjectsOfType<TouchControls>()) each->Apply();
}

void TouchControls::Apply() {
  // With followChoice off, the object's visibility is left entirely to others.
  if (!controls || !followChoice) return;
  const bool shown = Chosen(world()) && !NothingToControl();
  if (controls->activeSelf() != shown) controls->SetActive(shown);
}

}  // namespace game
