/*
 * Adds up fixed steps in a timer and places a footstep once it reaches the pace of the playing
 * clip. FixedUpdate asks Pace, which reads the states cached by FindStates, and then Step casts a
 * ray down and matches the tag of what it hits with the template names. A change of the
 * animation's current clip restarts the timer.
 */
#include "frontend/StepAudio.h"

#include <algorithm>
#include <cstddef>

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace game {

void StepAudio::Describe(platform::TypeInfo<StepAudio>& t) {
  t.field("animation", &StepAudio::animation)
      .field("walkClips", &StepAudio::walkClips)
      .field("runClips", &StepAudio::runClips)
      .field("walkTime", &StepAudio::walkTime)
      .field("runTime", &StepAudio::runTime)
      .field("stepTemplates", &StepAudio::stepTemplates);
}
PLATFORM_COMPONENT(StepAudio);

void StepAudio::FindStates() {
  // Changing only the lists of clip names does not trigger a new search.
  if (statesOf_.lifeBlock() == animation.lifeBlock() && clipCount_ == animation->GetClipCount()) return;
  statesOf_ = animation;
  clipCount_ = animation->GetClipCount();
  states_.clear();
  const platform::Animation& clips = *animation;
  for (const auto& name : walkClips) states_.push_back(clips.State(name));
  walkStates_ = states_.size();
  for (const auto& name : runClips) states_.push_back(clips.State(name));
}

const float* StepAudio::Pace() {
  FindStates();
  auto playing = [](const platform::AnimationState* s) { return s && s->enabled; };
  // Splits the one array: with 2 walk and 3 run names, indexes 0 and 1 are walks and 2 to 4 are
  // runs.
  const auto runs = states_.begin() + static_cast<std::ptrdiff_t>(walkStates_);
  if (std::any_of(states_.begin(), runs, playing)) return &walkTime;
  if (std::any_of(runs, states_.end(), playing)) return &runTime;
  return nullptr;
}

void StepAudio::FixedUpdate() {
  if (!animation) return;
  if (animation->clip != lastAnimation) {
    lastAnimation = animation->clip;
    timer = 0;
    return;
  }
  timer += world().time().fixedDeltaTime();
  // With a walk time of 0.5 and a run time of 0.3, no state is read below 0.3; from there a run
  // may step, while a walk waits for 0.5.
  if (timer < std::min(walkTime, runTime)) return;  // too soon for a step at either pace
  const float* pace = Pace();
  if (!pace || timer < *pace) return;
  Step();
  // Reset even when Step found no ground, so a miss also waits a full pace.
  timer = 0;
}

void StepAudio::Step() {
  auto hit = world().system<platform::PhysicsWorld>().Raycast(transform().position(), platform::vec3(0, -1, 0));
  if (!hit || !hit->collider) return;
  const std::string& ground = hit->collider->gameObject().tag();
  for (const auto& step : stepTemplates)
    if (step && step->root().name() == ground) world().Instantiate(*step, hit->point, platform::kIdentity);
}

}  // namespace game
