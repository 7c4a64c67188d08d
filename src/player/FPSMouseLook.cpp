/*
 * Turns mouse movement into rotation each frame: yaw only, pitch only or both, as the axes mode
 * says. Pitch is accumulated in rotationY, which Recoil also adds to between frames. The view
 * holds still while time is stopped, a buy menu is open or there are no settings.
 */
#include "player/FPSMouseLook.h"

#include "core/Settings.h"
#include "frontend/TouchControls.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/field_codec.h"
#include "platform/world.h"

PLATFORM_ENUM_NAMES(game::RotationAxes, "MouseXAndY", "MouseX", "MouseY");

namespace game {

namespace {

// Serves both station types, since each has a static Instance and a buyMenu; a missing station or
// menu counts as closed.
template <class Station>
bool MenuOpen() {
  auto& station = Station::Instance.get();
  return station && station->buyMenu && station->buyMenu->activeInHierarchy();
}

}  // namespace

void FPSMouseLook::Describe(platform::TypeInfo<FPSMouseLook>& t) {
  t.field("axes", &FPSMouseLook::axes)
      .field("sensitivity", &FPSMouseLook::sensitivity)
      .field("aimSensitivity", &FPSMouseLook::aimSensitivity)
      .field("sensitivityX", &FPSMouseLook::sensitivityX)
      .field("sensitivityY", &FPSMouseLook::sensitivityY)
      .field("minimumY", &FPSMouseLook::minimumY)
      .field("maximumY", &FPSMouseLook::maximumY);
}
PLATFORM_COMPONENT(FPSMouseLook);

void FPSMouseLook::Awake() { weapManager = transform().root().gameObject().GetComponentInChildren<WeaponManager>(true); }

void FPSMouseLook::Update() {
  if (world().time().timeScale() < 0.01f) return;
  if (MenuOpen<MultiplayerBuyAmmoAndHp>() || MenuOpen<MultiplayerBuyGunMenu>()) return;
  auto& settings = Settings::instance.get();
  if (!settings) return;
  // With on-screen controls in a window, moving the pointer to a button does not turn the view; a drag does.
  const bool turning = !TouchControls::OnDesktop(world()) || TouchControls::DraggingTheView(world());
  // A zero speed is used instead of returning, so recoil added to the pitch still reaches the
  // transform.
  float speed = turning ? settings->Sensitivity : 0.0f;
  const platform::Input& in = world().input();
  platform::Transform& t = transform();

  if (axes == RotationAxes::MouseX) {
    t.Rotate(platform::vec3(0, in.GetAxis("Mouse X") * speed, 0));
  } else {
    // Clamping the running total keeps the pitch in range whatever was added: with a maximum of
    // 80, 79 plus 3 becomes 80.
    rotationY = platform::math::Clamp(rotationY + in.GetAxis("Mouse Y") * speed, minimumY, maximumY);
    float yaw = t.localEulerAngles().y;
    if (axes == RotationAxes::MouseXAndY) {
      rotationX = yaw + in.GetAxis("Mouse X") * speed;
      yaw = rotationX;
    }
    // The sign is flipped because a positive rotationY means a negative x angle. In pitch-only
    // mode the yaw just read is written back unchanged.
    t.SetLocalEulerAngles(platform::vec3(-rotationY, yaw, 0));
  }

  if (!weapManager || !weapManager->SelectedWeapon)
    weapScript = nullptr;
  else if (!weapScript)
    weapScript = weapManager->SelectedWeapon;
}

}  // namespace game
