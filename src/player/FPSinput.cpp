/*
 * Reads keyboard and mouse to steer the motor and to hold the selected weapon's fire, aim and idle
 * animation in step with sprinting. Update settles the sprint first: it resets or advances the W
 * timer, then compares it with timeHoldWForRun, so the order of those blocks matters. LateUpdate
 * passes on direction, jump and crouch and needs only the motor, so walking still works when
 * Update returns early for lack of a weapon.
 */
#include "player/FPSinput.h"

#include "core/GameResources.h"
#include "platform/animation.h"
#include "platform/field_codec.h"
#include "platform/world.h"

namespace game {

void FPSinput::Describe(platform::TypeInfo<FPSinput>& t) { t.field("timeHoldWForRun", &FPSinput::timeHoldWForRun); }
PLATFORM_COMPONENT(FPSinput);

void FPSinput::Awake() {
  motor = GetComponent<FPScontroller>();
  wm = GetComponentInChildren<WeaponManager>(true);
}

// A rifle-type view is preferred and the sniper view is the fallback. A weapon with neither, or a
// view without an animation player, doesn't block the sprint.
bool FPSinput::SprintBlockedByAnimation(const WeaponScript& weapon) {
  platform::Behaviour* view = weapon.weaponAnimation ? static_cast<platform::Behaviour*>(weapon.weaponAnimation.get())
                                                     : weapon.sniperAnimation.get();
  if (!view) return false;
  auto player = view->GetComponent<platform::Animation>();
  return player && (player->IsPlaying("TakeOut") || player->IsPlaying("TakeIn") || player->IsPlaying("Fire"));
}

void FPSinput::Update() {
  // Without a motor, an inventory or a selected weapon the step ends here, delayed aim included.
  WeaponManager* inventory = WeaponManager::instance.get().get();
  if (!motor || !wm || !inventory || !wm->SelectedWeapon) return;
  WeaponScript& weapon = *wm->SelectedWeapon;
  const platform::Input& in = world().input();

  bool aimPressed = in.GetMouseButtonDown(1);
  bool grenadePressed = in.GetKeyDown("G");
  // Slot 1 is read just below, so a shorter list has to leave first; the rest of the step is
  // skipped for that frame.
  if (grenadePressed && wm->allWeapons.size() < 2) return;
  bool grenadeReady = grenadePressed && wm->allWeapons[1] && wm->allWeapons[1]->grenadeLauncher.ammoCount > 0;
  // Crouching resets the timer too, except in the frame where aim is pressed on an already aimed
  // weapon.
  bool resetsAutorun = weapon.fire || in.GetMouseButton(0) || !inventory->canSwitch || inventory->UsingKnifeOrNade ||
                       (aimPressed && !weapon.aimed) || in.GetKeyDown("F") || grenadeReady || weapon.isReload ||
                       (weapon.aimed && motor->crouch && !aimPressed) || (motor->crouch && !weapon.aimed);
  if (resetsAutorun) {
    timeWDown = 0;
    if (aimPressed) {
      aimNextFrame = true;
      framesPast = 0;
    }
  }

  if (in.GetKeyDown("W") && !weapon.aimed) {
    wIsDown = true;
  } else if (in.GetKey("W") && !weapon.aimed) {
    // Runs after the reset, so while a reset cause lasts the timer never holds more than one
    // frame's time.
    timeWDown += world().time().deltaTime();
  } else if (in.GetKeyUp("W")) {
    wIsDown = false;
    timeWDown = 0;
  }

  auto& resources = GameResources::instance.get();
  bool autorun = resources && resources->autorun();
  bool runWanted = (in.GetKey("LeftShift") && !in.GetMouseButton(0)) || (autorun && timeWDown > timeHoldWForRun);
  runWanted = runWanted && !inventory->UsingKnifeOrNade && inventory->canSwitch && !weapon.fire && !weapon.isReload &&
              !SprintBlockedByAnimation(weapon);

  if (runWanted && !weapon.isReload) {
    motor->inputRun = true;
    weapon.canFire = false;
    once = false;
    if (weapon.weaponAnimation)
      weapon.weaponAnimation->Run();
    else if (weapon.sniperAnimation)
      weapon.sniperAnimation->Run();
  } else {
    motor->inputRun = false;
    weapon.canFire = true;
    // once lets the idle clip start a single time after a run. During a reload only the idle pose
    // is set and once stays false, so the clip follows when the reload ends.
    if (!once) {
      if (!weapon.isReload) {
        if (weapon.weaponAnimation)
          weapon.weaponAnimation->PlayIdle();
        else if (weapon.sniperAnimation)
          weapon.sniperAnimation->PlayIdle();
        once = true;
      } else if (weapon.weaponAnimation) {
        weapon.weaponAnimation->SetIdlePos();
      } else if (weapon.sniperAnimation) {
        weapon.sniperAnimation->SetIdlePos();
      }
    }
  }

  // A press sets framesPast to 0 and the line below makes it 1, so the weapon is aimed one frame
  // after the press.
  if (aimNextFrame && framesPast == 1 && !weapon.aimed) {
    weapon.aimed = true;
    aimNextFrame = false;
  }
  framesPast += 1;
}

void FPSinput::LateUpdate() {
  if (!motor) return;
  const platform::Input& in = world().input();
  platform::vec3 d(in.GetAxis("Horizontal"), 0, in.GetAxis("Vertical"));
  // Near-zero input is left as it is, since normalising it would divide by almost nothing.
  if (platform::math::SqrMagnitude(d) >= 1e-10f) {
    // Half a stick gives a quarter of the speed; a full diagonal no more than full speed.
    float length = std::min(platform::math::Magnitude(d), 1.0f);
    d = platform::math::Normalize(d) * (length * length);
  }
  motor->inputMoveDirection = transform().rotation() * d;
  // Held rather than pressed: the motor keeps a press for 0.2 s and stretches a held jump.
  motor->inputJump = in.GetKey("Space");
  motor->inputCrouch = in.GetKeyDown("C");
}

}  // namespace game
