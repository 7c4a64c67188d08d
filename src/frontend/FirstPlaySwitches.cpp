/*
 * Switches menu objects by one stored flag. firstTimePlay() sets it and hides its own object; the
 * other component reads it at Start and offers activeTemplatePlay() to reveal its target at once.
 */
#include "frontend/FirstPlaySwitches.h"

#include "platform/field_codec.h"

namespace game {

void templateObjectDisable::Describe(platform::TypeInfo<templateObjectDisable>& t) {
  t.message("firstTimePlay", &templateObjectDisable::firstTimePlay);
}
void ActiveScriptGui::Describe(platform::TypeInfo<ActiveScriptGui>& t) {
  t.field("toActivate", &ActiveScriptGui::toActivate).message("activeTemplatePlay", &ActiveScriptGui::activeTemplatePlay);
}
PLATFORM_COMPONENT(templateObjectDisable);
PLATFORM_COMPONENT(ActiveScriptGui);

void templateObjectDisable::OnEnable() {
  // Checked on every enabling, so the object hides itself again if something shows it after the
  // first play.
  if (world().prefs().GetInt(kCheckGameConnectionKey) != 0) gameObject().SetActive(false);
}

void templateObjectDisable::firstTimePlay() {
  gameObject().SetActive(false);
  world().prefs().SetInt(kCheckGameConnectionKey, 1);
}

void ActiveScriptGui::Start() {
  instance = Self<ActiveScriptGui>();
  // The flag is read only here, so a change during the scene needs activeTemplatePlay() to show
  // the object.
  if (toActivate) toActivate->SetActive(world().prefs().GetInt(kCheckGameConnectionKey) != 0);
}

void ActiveScriptGui::activeTemplatePlay() {
  if (toActivate) toActivate->SetActive(true);
}

}  // namespace game
