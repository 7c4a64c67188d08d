/*
 * Reads the aimed flag of the WeaponScript found in Awake and, on each GUI pass, draws the scope
 * and switches the listed objects to match; without that script it does nothing.
 */
#include "hud/SniperScope.h"

#include "platform/field_codec.h"
#include "platform/ui/gui.h"
#include "weapons/WeaponScript.h"

namespace game {

void SniperScope::Describe(platform::TypeInfo<SniperScope>& t) {
  t.field("scopeTexture", &SniperScope::scopeTexture).field("objectsToDeactivate", &SniperScope::objectsToDeactivate);
}
PLATFORM_COMPONENT(SniperScope);

void SniperScope::Awake() { weapScript = GetComponent<WeaponScript>(); }

void SniperScope::OnGUI() {
  if (!weapScript) return;
  bool aimed = weapScript->aimed;
  if (aimed) {
    float h = static_cast<float>(platform::gui::ScreenHeight());
    // Centres a picture 1.8 screen heights wide. At 1920 by 1080, left is 960 - 972 = -12 and the
    // width 1944, so it reaches past both edges.
    float left = static_cast<float>(platform::gui::ScreenWidth() / 2) - 0.9f * h;
    platform::gui::DrawTexture({left, 0, 1.8f * h, h}, scopeTexture);
  }
  for (const auto& object : objectsToDeactivate)
    if (object) object->SetActive(!aimed);
}

}  // namespace game
