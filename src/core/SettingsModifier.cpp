/*
 * Routes pointer events on a settings control to the world's Settings object, with the scene-set
 * `type` choosing the setter that runs. Each handler ends in Apply(), so pointerEvents() decides
 * which gestures count. Awake works the other way round: it reads the layout in force and marks
 * the matching button as selected.
 */
#include "core/SettingsModifier.h"

#include "core/Settings.h"
#include "match/MenuButton.h"
#include "platform/field_codec.h"
#include "platform/ui/selectable.h"

namespace game {

// Scenes write `type` as "modifierType": "type" names the component there.
void SettingsModifier::Describe(platform::TypeInfo<SettingsModifier>& t) { t.field("modifierType", &SettingsModifier::type); }
PLATFORM_COMPONENT(SettingsModifier);

void SettingsModifier::Awake() {
  // The stored layout, as the scene's settings will apply it when the scene starts.
  KeyboardStyle style = Settings::CurrentStyle();
  // With zqsd in force only the SetStyleZQSD button matches; quality buttons and sliders never do.
  bool current = (style == KeyboardStyle::wasd && type == SettingsModifierType::SetStyleWASD) ||
                 (style == KeyboardStyle::zqsd && type == SettingsModifierType::SetStyleZQSD);
  if (auto button = GetComponent<MenuButton>(); button && current) button->SetSelectedOnStart = true;
}

uint32_t SettingsModifier::pointerEvents() const {
  using namespace platform::ui;
  // Enter and exit also run Apply(), so a quality button that listened for them would step the
  // level on mere hovering.
  return type == SettingsModifierType::SetSensitivity ? kPointerClick | kPointerEnter | kPointerExit : kPointerClick;
}

void SettingsModifier::Apply() {
  platform::Ref<Settings> settings = Settings::instance.get();
  // The search covers the time before a Settings has awoken and registered itself.
  if (!settings) settings = world().FindObjectOfType<Settings>();
  if (!settings) return;
  switch (type) {
    case SettingsModifierType::PrevQual: settings->SetPreviousQualityLevel(); break;
    case SettingsModifierType::NextQual: settings->SetNextQualityLevel(); break;
    case SettingsModifierType::SetSensitivity:
      if (auto slider = GetComponent<platform::ui::Slider>()) settings->UpdateSensitivity(slider->value());
      break;
    case SettingsModifierType::SetStyleWASD: settings->UpdateKeyboardStyle(KeyboardStyle::wasd); break;
    case SettingsModifierType::SetStyleZQSD: settings->UpdateKeyboardStyle(KeyboardStyle::zqsd); break;
  }
}

}  // namespace game
