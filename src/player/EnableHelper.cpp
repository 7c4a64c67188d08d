/*
 * Each fixed step copies the active state of one tagged scene object onto the player's motor,
 * weapons and mouse look. Until that object is found, it counts as inactive and everything stays
 * off.
 */
#include "player/EnableHelper.h"

#include "platform/field_codec.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr const char* kEnablerTag = "EnableHelper";

}  // namespace

void EnableHelper::Describe(platform::TypeInfo<EnableHelper>& t) {
  t.field("fpsController", &EnableHelper::fpsController)
      .field("weaponManager", &EnableHelper::weaponManager)
      .field("mouseLook1", &EnableHelper::mouseLook1)
      .field("mouseLook2", &EnableHelper::mouseLook2);
}
PLATFORM_COMPONENT(EnableHelper);

void EnableHelper::Start() { enablerReferenceObject = world().FindWithTag(kEnablerTag); }

void EnableHelper::FixedUpdate() {
  bool on = enablerReferenceObject && enablerReferenceObject->activeInHierarchy();
  if (fpsController) fpsController->canControl = on;
  if (weaponManager && weaponManager->SelectedWeapon) {
    WeaponScript& weapon = *weaponManager->SelectedWeapon;
    // The manager and the weapon switch as a pair, and only when both are in the opposite state.
    // If just one of them is enabled, neither branch runs and the mix is left alone.
    if (on && !weaponManager->enabled() && !weapon.enabled()) {
      weapon.SetEnabled(true);
      weaponManager->SetEnabled(true);
    } else if (!on && weaponManager->enabled() && weapon.enabled()) {
      weapon.SetEnabled(false);
      weaponManager->SetEnabled(false);
    }
  }
  if (mouseLook1 && mouseLook2) {
    if (on && !mouseLook1->enabled() && !mouseLook2->enabled()) {
      mouseLook1->SetEnabled(true);
      mouseLook2->SetEnabled(true);
    } else if (!on && mouseLook1->enabled() && mouseLook2->enabled()) {
      mouseLook1->SetEnabled(false);
      mouseLook2->SetEnabled(false);
    }
  }
  // Searched again at the end of the step, so an object that appears later takes effect from the
  // next step.
  if (!enablerReferenceObject) enablerReferenceObject = world().FindWithTag(kEnablerTag);
}

}  // namespace game
