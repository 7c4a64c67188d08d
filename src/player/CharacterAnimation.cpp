/*
 * Picks the local player's body clip, hands action and weapon name frame by frame, and leaves the
 * result in four strings. Update turns the last hands action into the weapon name; LateUpdate then
 * advances the two rest timers, lets Hands choose the hands action and lets Body choose the
 * posture clip. Hands never sets the knife or grenade action: it stands back while one is set, so
 * whoever sets it must also replace it. Without a weapon manager or a selected weapon the clips
 * and strings stay as they were.
 */
#include "player/CharacterAnimation.h"

#include <algorithm>

#include "net/RoomScores.h"
#include "platform/animation.h"
#include "platform/field_codec.h"
#include "player/FPScontroller.h"
#include "weapons/WeaponManager.h"

// The names follow the enum's values, 0 to 4, so a new action needs its name at the same position.
PLATFORM_ENUM_NAMES(game::CharacterAnimation::Action, "Stand", "Crouch", "Prone", "Fire", "Reload");

namespace game {

void CharacterAnimation::animations::Describe(platform::TypeInfo<animations>& t) {
  t.field("reload", &animations::reload)
      .field("fireStill", &animations::fireStill)
      .field("knifeHit", &animations::knifeHit)
      .field("throwNade", &animations::throwNade)
      .field("jumpPose", &animations::jumpPose)
      .field("stayIdle", &animations::stayIdle)
      .field("crouchIdle", &animations::crouchIdle)
      .field("walkFront", &animations::walkFront)
      .field("walkBack", &animations::walkBack)
      .field("walkLeft", &animations::walkLeft)
      .field("walkRight", &animations::walkRight)
      .field("runFront", &animations::runFront)
      .field("crouchFront", &animations::crouchFront)
      .field("crouchLeft", &animations::crouchLeft)
      .field("crouchRight", &animations::crouchRight)
      .field("crouchBack", &animations::crouchBack)
      .field("gunIdle", &animations::gunIdle);
}

// The motor, the animation and the timers are not described here, because Awake and Start fill
// them in.
void CharacterAnimation::Describe(platform::TypeInfo<CharacterAnimation>& t) {
  t.field("weaponManager", &CharacterAnimation::weaponManager)
      .field("action", &CharacterAnimation::action)
      .field("Animations", &CharacterAnimation::Animations)
      .field("twoHandedWeapons", &CharacterAnimation::twoHandedWeapons)
      .field("pistols", &CharacterAnimation::pistols)
      .field("knivesNades", &CharacterAnimation::knivesNades)
      .field("reloadTime", &CharacterAnimation::reloadTime)
      .field("fireTime", &CharacterAnimation::fireTime)
      .field("fireSpeed", &CharacterAnimation::fireSpeed)
      .field("reloadSpeed", &CharacterAnimation::reloadSpeed);
}
PLATFORM_COMPONENT(CharacterAnimation);

void CharacterAnimation::Awake() {
  auto& root = transform().root().gameObject();
  fpsController = root.GetComponent<FPScontroller>();
  m_Animation = GetComponent<platform::Animation>();
  // A character made from the player's template cannot name the inventory inside it.
  if (!weaponManager) weaponManager = root.GetComponentInChildren<WeaponManager>(true);
}

void CharacterAnimation::Start() {
  const auto& a = Animations;
  if (m_Animation) {
    // The jump pose and the gun idle are left out of this list, so they keep the wrap mode they
    // came with. A name without a state is skipped.
    for (const std::string* clip : {&a.reload, &a.fireStill, &a.knifeHit, &a.throwNade, &a.stayIdle, &a.crouchIdle,
                                    &a.walkFront, &a.walkBack, &a.walkLeft, &a.walkRight, &a.runFront, &a.crouchFront,
                                    &a.crouchLeft, &a.crouchRight, &a.crouchBack})
      if (auto* state = m_Animation->State(*clip)) state->wrapMode = platform::WrapMode::Loop;
  }
  if (weaponManager) {
    if (action == Action::Prone)
      animationForHands = kNoHands;
    else if (std::ranges::find(twoHandedWeapons, weaponManager->SelectedWeapon) != twoHandedWeapons.end())
      animationForHands = a.gunIdle;
  }
  // Both timers start just past their limits (3.1 and 1.1 with the defaults), so the player can
  // fire or reload at once. Starting from zero would block the hands for the first three seconds.
  timeSinceLastReload = reloadTime + 0.1f;
  timeSinceLastFire = fireTime + 0.1f;
  if (!m_Animation) return;
  auto setSpeed = [this](const std::string& clip, float speed) {
    if (auto* state = m_Animation->State(clip)) state->speed = speed;
  };
  setSpeed(a.fireStill, fireSpeed);
  setSpeed(kReload, reloadSpeed);
  if (weaponManager) {
    setSpeed(WeaponManager::kKnifeHit, weaponManager->fireKnifeSpeed);
    setSpeed(WeaponManager::kThrowNade, weaponManager->throwNadeSpeed);
  }
}

void CharacterAnimation::Update() {
  if (delay || !weaponManager) return;
  const auto& all = weaponManager->allWeapons;
  // Gives an empty name for an entry past the end of the list or an empty slot, so a short
  // inventory is not read out of range.
  auto nameOf = [&all](int entry) { return entry < static_cast<int>(all.size()) && all[entry] ? all[entry]->weaponName : ""; };
  if (animationForHands == WeaponManager::kKnifeHit) {
    activeWeapon = nameOf(WeaponManager::kKnife);
  } else if (animationForHands == WeaponManager::kThrowNade) {
    activeWeapon = nameOf(WeaponManager::kGrenade);
  } else if (const auto& selected = weaponManager->SelectedWeapon; selected && selected->gameObject().activeInHierarchy()) {
    // The knife stays in hand a little after the strike, as the other clients see the stab end.
    if (lastHandAnim == WeaponManager::kKnifeHit)
      StartRoutine(HoldWeaponName());
    else
      activeWeapon = selected->weaponName;
  }
  // Taken last, so for one Update after a strike it still holds the knife action. That Update
  // starts the hold instead of writing the new name, and this line then makes sure the hold starts
  // only once.
  lastHandAnim = animationForHands;
}

// While the flag is set Update returns at its first line, so activeWeapon keeps the knife's name
// for 0.4 seconds after the hands action has moved on.
platform::Routine CharacterAnimation::HoldWeaponName() {
  delay = true;
  co_await platform::WaitForSeconds(kWeaponNameHold);
  delay = false;
}

// The timers advance before the weapon check, so a rest period also runs down while no weapon is
// selected. The check also guards Hands and Busy, which use the manager without testing it.
void CharacterAnimation::LateUpdate() {
  float dt = world().time().deltaTime();
  timeSinceLastReload += dt;
  timeSinceLastFire += dt;
  if (!weaponManager || !weaponManager->SelectedWeapon) return;
  Hands(*weaponManager->SelectedWeapon);
  Body();
}

bool CharacterAnimation::Busy() const {
  const auto& all = weaponManager->allWeapons;
  for (int entry : {WeaponManager::kKnife, WeaponManager::kGrenade})
    if (entry < static_cast<int>(all.size()) && all[entry] && all[entry]->isStabbingOrThrowingNade) return true;
  // The action string counts as well as the weapons' own flags, so the hands stay busy until both
  // have ended.
  return animationForHands == WeaponManager::kThrowNade || animationForHands == WeaponManager::kKnifeHit;
}

void CharacterAnimation::PlayReload() {
  if (m_Animation) m_Animation->CrossFade(Animations.reload, kCrossFade);
  animationForHands = kReload;
  timeSinceLastReload = 0;
}

void CharacterAnimation::Hands(const WeaponScript& weapon) {
  const auto& input = world().input();
  bool busy = Busy();
  // Both timers must have run out, whichever action comes next: with the defaults a shot blocks
  // the hands for 1 second and a reload for 3.
  bool rested = timeSinceLastReload >= reloadTime && timeSinceLastFire >= fireTime;
  bool zombie = room::LocalTeamName(world()) == kZombies;
  // The key alone is not enough: the weapon must already be reloading. This branch has no team
  // test, unlike the firing and idle branches below.
  if (input.GetKey("R") && weapon.isReload && !busy && rested) {
    PlayReload();
  } else if (input.GetMouseButton(0) && !zombie && !busy && weapon.canFire && !weapon.isReload && rested) {
    // Pulling the trigger on an empty weapon shows the reload in place of a shot.
    if (weapon.noBullets) {
      PlayReload();
    } else {
      if (m_Animation) m_Animation->CrossFade(Animations.fireStill, kCrossFade);
      animationForHands = Animations.fireStill;
      timeSinceLastFire = 0;
    }
  } else if (!zombie && !weapon.isReload && !weapon.fire && !busy && rested) {
    animationForHands = kPistolIdle;
  }
}

void CharacterAnimation::FadeTo(const std::string& clip) {
  // A body without the clip keeps what it plays.
  if (!m_Animation || !m_Animation->HasClip(clip)) return;
  m_Animation->CrossFade(clip, kCrossFade);
  // Set only after the clip is known to exist, so the string never names a clip this body could
  // not play.
  animationSyncHelper = clip;
}

void CharacterAnimation::Body() {
  if (!fpsController) return;
  const FPScontroller& motor = *fpsController;
  const auto& input = world().input();
  bool w = input.GetKey("W"), a = input.GetKey("A"), s = input.GetKey("S"), d = input.GetKey("D");
  const auto& clips = Animations;
  // Worked out afresh each frame, with crouch winning over prone. It yields only the three
  // postures, never Fire or Reload.
  action = motor.crouch ? Action::Crouch : motor.prone ? Action::Prone : Action::Stand;
  switch (action) {
    case Action::Stand:
      if (!motor.grounded) {
        FadeTo(clips.jumpPose);
      } else if (!motor.Walking) {
        FadeTo(clips.stayIdle);
      } else if (motor.Running) {
        animationType = "Running";
        if (w) FadeTo(clips.runFront);
      } else {
        animationType = "Walking";
        // The order settles combined keys: W with A plays the forward clip, while A with S fails
        // both sideways tests and ends at the backward clip.
        if (w) FadeTo(clips.walkFront);
        else if (a && !s) FadeTo(clips.walkLeft);
        else if (d && !s) FadeTo(clips.walkRight);
        else if (input.GetKey("R")) FadeTo(clips.reload);
        else if (s) FadeTo(clips.walkBack);
      }
      break;
    case Action::Crouch:
      animationType = "Crouch";
      if (!motor.Walking) FadeTo(clips.crouchIdle);
      else if (w) FadeTo(clips.crouchFront);
      else if (a && !s) FadeTo(clips.crouchLeft);
      else if (d && !s) FadeTo(clips.crouchRight);
      else if (s) FadeTo(clips.crouchBack);
      break;
    case Action::Prone:
      animationType = "Prone";
      if (!motor.Walking) FadeTo(clips.reload);
      break;
    default:
      break;
  }
}

}  // namespace game
