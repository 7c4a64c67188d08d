#pragma once
// The four-bar crosshair: it opens while the player walks and fires, closes again at rest, hides while the
// weapon is aimed, the player drives or a screen of the match lies over the view, and turns red over a
// shootable target.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class FPScontroller;
class WeaponManager;
class WeaponScript;

class WeaponCrosshair : public platform::Behaviour {
 public:
  static constexpr float kReferenceWidth = 550;  // the screen width the sizes are given for

  platform::Ref<platform::Texture> crosshairTexture;
  float length = 15;
  float width = 1;
  bool dynamicCrosshair = true;
  float crosshairResponce = 60;  // the opening step
  float defaultDistance = 40;    // the resting gap between opposite bars
  float smooth = 0.3f;
  bool crosshair = true;
  platform::gui::GUIStyle lineStyle;
  float distance = 0;
  float currentDistance = 0;
  platform::Ref<FPScontroller> motor;
  platform::Ref<WeaponManager> weaponManager;
  platform::Ref<WeaponScript> weaponScript;

  static void Describe(platform::TypeInfo<WeaponCrosshair>& t);
  void Awake() override;
  void Update() override;
  void OnGUI() override;

 private:
  // Sets the target gap and moves toward it.
  void Approach(float target);
  void MoveToward(float target);

  bool own_ = true;  // on the local player's own character
};

}  // namespace game
