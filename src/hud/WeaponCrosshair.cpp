/*
 * Keeps a gap between four bars and draws them around the middle of the screen. Awake finds the
 * movement and weapon components of the player above it. Update takes the selected weapon and
 * eases the gap toward a target set by firing and walking, and OnGUI then draws from that gap, the
 * crosshair flag and the weapon's inSight. Update runs on the copies of other players too, while
 * drawing is kept to the local player's own character.
 */
#include "hud/WeaponCrosshair.h"

#include "hud/IngameInterface.h"
#include "hud/OwnCharacter.h"
#include "platform/field_codec.h"
#include "platform/ui/gui.h"
#include "player/FPScontroller.h"
#include "player/Player.h"
#include "vehicles/VehicleDetector.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace math = platform::math;

void WeaponCrosshair::Describe(platform::TypeInfo<WeaponCrosshair>& t) {
  t.field("crosshairTexture", &WeaponCrosshair::crosshairTexture)
      .field("length", &WeaponCrosshair::length)
      .field("width", &WeaponCrosshair::width)
      .field("dynamicCrosshair", &WeaponCrosshair::dynamicCrosshair)
      .field("crosshairResponce", &WeaponCrosshair::crosshairResponce)
      .field("defaultDistance", &WeaponCrosshair::defaultDistance)
      .field("smooth", &WeaponCrosshair::smooth)
      .field("crosshair", &WeaponCrosshair::crosshair);
}
PLATFORM_COMPONENT(WeaponCrosshair);

void WeaponCrosshair::Awake() {
  own_ = OnOwnCharacter(*this);
  lineStyle.background = crosshairTexture;
  if (auto player = GetComponentInParent<Player>(true)) {
    motor = player->GetComponent<FPScontroller>();
    weaponManager = player->GetComponentInChildren<WeaponManager>(true);
  }
}

void WeaponCrosshair::Approach(float target) {
  currentDistance = target;
  MoveToward(target);
}

void WeaponCrosshair::MoveToward(float target) {
  // Covers deltaTime / smooth of the remaining way each frame: at 0.02 s and 0.3, k is about
  // 0.067, so a gap of 40 heading for 120 becomes about 45.3. A smooth of zero or less jumps
  // straight to the target and avoids the division.
  float k = smooth > 0 ? math::Clamp01(world().time().deltaTime() / smooth) : 1.0f;
  distance = math::Lerp(distance, target, k);
}

void WeaponCrosshair::Update() {
  // With nothing selected the last weapon is kept.
  if (weaponManager && weaponManager->SelectedWeapon) weaponScript = weaponManager->SelectedWeapon;
  // While time stands still the gap and the crosshair flag freeze.
  if (world().time().timeScale() < 0.01f) return;
  if (!dynamicCrosshair) {
    distance = defaultDistance;
  } else {
    bool pressed = world().input().GetMouseButtonDown(0);
    if (!weaponScript || (!pressed && !weaponScript->fire)) {
      bool walking = motor && motor->Walking;
      // Walking at speed 5 with the default step aims for 60 + 2 * 5 = 70, against 40 at rest.
      Approach(walking ? crosshairResponce + 2 * math::Magnitude(motor->movement.velocity) : defaultDistance);
    } else if (weaponScript->singleFire) {
      if (pressed && weaponScript->canFire && !weaponScript->isReload && !weaponScript->noBullets) {
        // Each accepted press widens the gap at once instead of easing. With a step of 60 the
        // limit is 240, so quick shots from 40 go to 100, 160, 220 and 280, and then add nothing
        // until it has shrunk.
        if (distance < 4 * crosshairResponce) distance += crosshairResponce;
      } else {
        MoveToward(defaultDistance);
      }
    } else {
      // Automatic fire holds a steady target of two steps, 120 by default, and closes again once
      // the bullets run out.
      Approach(weaponScript->fire && !weaponScript->noBullets ? 2 * crosshairResponce : defaultDistance);
    }
  }
  if (weaponScript) crosshair = !weaponScript->aimed;
}

void WeaponCrosshair::OnGUI() {
  if (!own_) return;
  // The match's pause menu, scoreboard and settings lie over the view: no crosshair over them.
  auto hud = IngameInterface::instance.get();
  if (hud && hud->enabled() && hud->curScreen != IngameInterface::kPlayingScreen) return;
  auto detector = VehicleDetector::instance.get();
  int screenWidth = platform::gui::ScreenWidth();
  int screenHeight = platform::gui::ScreenHeight();
  if (!detector || detector->mode != VehicleDetector::CameraMode::FPS || distance > screenHeight / 2 || !crosshair)
    return;
  float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // Scales the sizes to the real width: at 1100 pixels s is 2, so a gap of 40 becomes 80, a length
  // of 15 becomes 30 and a width of 1 becomes 1.2.
  float s = w / kReferenceWidth;
  float d = distance * s, l = length * s, thickness = width * s * 0.6f;
  using platform::gui::Box;
  // Red over a target, for these lines only: what draws after them keeps its own colour.
  platform::Color before = platform::gui::color();
  if (weaponScript && weaponScript->inSight) platform::gui::SetColor(platform::Color::Red());
  // Half the gap lies on each side of the centre: in that example the left bar spans 480 to 510
  // and the right one 590 to 620.
  Box({(w - d) / 2 - l, (h - thickness) / 2, l, thickness}, "", lineStyle);
  Box({(d + w) / 2, (h - thickness) / 2, l, thickness}, "", lineStyle);
  Box({(w - thickness) / 2, (h - d) / 2 - l, thickness, l}, "", lineStyle);
  Box({(w - thickness) / 2, (d + h) / 2, thickness, l}, "", lineStyle);
  platform::gui::SetColor(before);
}

}  // namespace game
