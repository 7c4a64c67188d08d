/*
 * Plays a scoped weapon's clips, with the reload as a routine that waits for the player to finish
 * before it starts each part. Firing, taking in or out, running and idling first drop that
 * routine, so that no late reload part cuts into them. Awake finds the Animation the clips play
 * on, and Start saves the pose that PlayIdle brings back.
 */
#include "weapons/SniperAnimation.h"

#include <vector>

#include "platform/animation.h"
#include "platform/field_codec.h"

namespace game {

void SniperAnimation::Describe(platform::TypeInfo<SniperAnimation>& t) {
  t.field("Idle", &SniperAnimation::Idle)
      .field("ReloadBegin", &SniperAnimation::ReloadBegin)
      .field("ReloadMiddle", &SniperAnimation::ReloadMiddle)
      .field("ReloadEnd", &SniperAnimation::ReloadEnd)
      .field("Shoot", &SniperAnimation::Shoot)
      .field("TakeIn", &SniperAnimation::TakeIn)
      .field("TakeOut", &SniperAnimation::TakeOut)
      .field("FireAnimationSpeed", &SniperAnimation::FireAnimationSpeed)
      .field("TakeInOutSpeed", &SniperAnimation::TakeInOutSpeed)
      .field("ReloadMiddleRepeat", &SniperAnimation::ReloadMiddleRepeat)
      .field("run", &SniperAnimation::run);
}
PLATFORM_COMPONENT(SniperAnimation);

void SniperAnimation::Awake() {
  m_Animation = GetComponent<platform::Animation>();
  if (!m_Animation) return;
  m_Animation->Play(Idle);
  // Once lets each of these clips come to an end. ReloadQueue waits for isPlaying to turn false,
  // so a looping Idle would hold the reload back for good.
  for (const std::string* clip : {&Idle, &ReloadBegin, &ReloadMiddle, &ReloadEnd, &Shoot, &TakeIn, &TakeOut})
    if (auto* state = m_Animation->State(*clip)) state->wrapMode = platform::WrapMode::Once;
}

void SniperAnimation::Start() { Pose().Take(transform()); }

void SniperAnimation::DropQueue() {
  if (queue_) StopRoutine(queue_);
  queue_ = {};
}

void SniperAnimation::Fire() {
  DropQueue();
  view::PlayFromStart(m_Animation.get(), Shoot, FireAnimationSpeed);
}

void SniperAnimation::Reloading(float reloadTime) {
  if (!m_Animation || reloadTime <= 0) return;
  auto length = [this](const std::string& clip) {
    const auto* state = m_Animation->State(clip);
    return state ? state->length : 0.0f;
  };
  // The reload's natural length over the time allowed: parts of 1, 0.5 and 1 s with four repeats
  // make 4 s, so a reloadTime of 2 gives 2. A missing clip counts as 0 s.
  float a = (length(ReloadBegin) + length(ReloadMiddle) * ReloadMiddleRepeat + length(ReloadEnd)) / reloadTime;
  DropQueue();
  queue_ = StartRoutine(ReloadQueue(a));
}

platform::Routine SniperAnimation::ReloadQueue(float a) {
  struct Part {
    const std::string& clip;
    float speed, fade;
  };
  // With a at 2 the outer parts run at speed 1 and the middle ones at about 1.43.
  std::vector<Part> parts{{ReloadBegin, a * 0.5f, kQueueFade}};
  // A fraction rounds up: 4 gives four middle parts, 2.5 gives three, 0 or less none.
  for (int n = 0; ReloadMiddleRepeat > static_cast<float>(n); ++n) parts.push_back({ReloadMiddle, a / 1.4f, kQueueFade});
  parts.push_back({ReloadEnd, a * 0.5f, 0});
  auto playing = [this] { return m_Animation && m_Animation->isPlaying(); };
  for (const Part& part : parts) {
    // Each part starts once every clip before it has finished.
    if (playing()) co_await platform::WaitWhile(playing);
    if (!m_Animation) co_return;
    if (auto* state = m_Animation->State(part.clip)) state->speed = part.speed;
    m_Animation->CrossFade(part.clip, part.fade);
  }
}

void SniperAnimation::takeIn() {
  DropQueue();
  view::PlayFromStart(m_Animation.get(), TakeIn, TakeInOutSpeed);
}

void SniperAnimation::takeOut() {
  DropQueue();
  view::PlayFromStart(m_Animation.get(), TakeOut, TakeInOutSpeed);
}

void SniperAnimation::Run() {
  // Tested before DropQueue, so that a model without a run clip goes on with its reload.
  if (!m_Animation || !m_Animation->HasClip(run)) return;
  DropQueue();
  view::Play(m_Animation.get(), run);
}

void SniperAnimation::PlayIdle() {
  DropQueue();
  view::Play(m_Animation.get(), Idle);
  SetIdlePos();
}

void SniperAnimation::SetIdlePos() {
  Pose().Restore(transform());
}

}  // namespace game
