#include "frontend/TouchControls.h"

#include "platform/field_codec.h"
#include "platform/touch_button.h"
#include "platform/world.h"

namespace game {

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

void TouchControls::Switched() {
  if (!toggle) return;
  world().prefs().SetInt(kKey, toggle->isOn() ? 1 : 0);
  for (auto& each : world().FindObjectsOfType<TouchControls>()) each->Apply();
}

void TouchControls::Apply() {
  if (controls && followChoice) controls->SetActive(Chosen(world()));
}

}  // namespace game
