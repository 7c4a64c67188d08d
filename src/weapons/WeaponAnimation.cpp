/*
 * Plays a weapon model's clips and poses two transforms along with them: the model and the holder
 * two levels above it. Start saves the model's pose and the holder's position, Run moves the
 * holder to its running pose, and PlayIdle puts both back. Fire and the take-in and take-out clips
 * leave the holder where it is, so a run is undone only through SetIdlePos.
 */
#include "weapons/WeaponAnimation.h"

#include "platform/animation.h"
#include "platform/field_codec.h"
#include "weapons/ModelPlayback.h"

namespace game {

void WeaponAnimation::Describe(platform::TypeInfo<WeaponAnimation>& t) {
  t.field("Idle", &WeaponAnimation::Idle)
      .field("Reload", &WeaponAnimation::Reload)
      .field("Shoot", &WeaponAnimation::Shoot)
      .field("TakeIn", &WeaponAnimation::TakeIn)
      .field("TakeOut", &WeaponAnimation::TakeOut)
      .field("FireAnimationSpeed", &WeaponAnimation::FireAnimationSpeed)
      .field("TakeInOutSpeed", &WeaponAnimation::TakeInOutSpeed)
      .field("run", &WeaponAnimation::run)
      .field("m_isKnifeOrNade", &WeaponAnimation::m_isKnifeOrNade)
      .field("runPos", &WeaponAnimation::runPos)
      .field("runRot", &WeaponAnimation::runRot);
}
PLATFORM_COMPONENT(WeaponAnimation);

void WeaponAnimation::Awake() {
  m_Animation = GetComponent<platform::Animation>();
  if (m_Animation) m_Animation->wrapMode = platform::WrapMode::Once;
}

void WeaponAnimation::Start() {
  Pose().Take(transform());
  if (auto* holder = Holder()) idlePos2 = holder->localPosition();
}

// Null when the model has fewer than two ancestors; the callers then leave the holder's pose out.
platform::Transform* WeaponAnimation::Holder() const {
  auto* parent = transform().parent();
  return parent ? parent->parent() : nullptr;
}

void WeaponAnimation::Fire() { view::PlayFromStart(m_Animation.get(), Shoot, FireAnimationSpeed); }

void WeaponAnimation::Reloading(float reloadTime) {
  if (m_isKnifeOrNade || !m_Animation) return;
  auto* state = m_Animation->State(Reload);
  if (!state) return;
  // The clip is stretched or squeezed to the reload: 3 s of clip for a reloadTime of 1.5 plays at
  // speed 2.
  m_Animation->Stop(Reload);
  // A reload without duration keeps the clip's own speed rather than an infinite one.
  view::PlayFromStart(m_Animation.get(), Reload, reloadTime > 0 ? state->length / reloadTime : state->speed);
}

void WeaponAnimation::takeIn() {
  if (!m_isKnifeOrNade) view::PlayFromStart(m_Animation.get(), TakeIn, TakeInOutSpeed);
}

void WeaponAnimation::takeOut() {
  if (!m_isKnifeOrNade) view::PlayFromStart(m_Animation.get(), TakeOut, TakeInOutSpeed);
}

void WeaponAnimation::Run() {
  // Without a run clip the holder is not moved either, so the weapon stays in its present pose.
  if (!m_Animation || !m_Animation->HasClip(run)) return;
  if (auto* holder = Holder()) {
    holder->SetLocalPosition(runPos);
    holder->SetLocalRotation(runRot);
  }
  view::Play(m_Animation.get(), run);
}

void WeaponAnimation::PlayIdle() {
  view::Play(m_Animation.get(), Idle);
  SetIdlePos();
}

// Relies on Start having saved the poses; before that the fields still hold their defaults.
void WeaponAnimation::SetIdlePos() {
  Pose().Restore(transform());
  if (auto* holder = Holder()) {
    holder->SetLocalPosition(idlePos2);
    // Start saves no rotation for the holder: its rest is taken to be unrotated.
    holder->SetLocalRotation(platform::kIdentity);
  }
}

}  // namespace game
