#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/presentation.h"

namespace platform {

void AnimationClip::Describe(TypeInfo<AnimationClip>& t) {
  t.field("name", &AnimationClip::name).field("length", &AnimationClip::length).field("wrapMode", &AnimationClip::wrapMode);
}

void Animation::Describe(TypeInfo<Animation>& t) {
  t.field("clips", &Animation::clips)
      .field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("wrapMode", &Animation::wrapMode);
}

void Animation::AddClip(const AnimationClip& c) {
  AnimationState* s = State(c.name);
  if (!s) {
    s = &states_.emplace_back();
    s->name = c.name;
  }
  s->length = c.length;
  s->wrapMode = c.wrapMode;
  // A clip the model has runs for as long as the model's keys do.
  const Model* model = model_ ? model_->model.get() : nullptr;
  const ModelClip* keys = model ? model->Clip(c.name) : nullptr;
  s->modelClip = keys ? static_cast<int>(keys - model->clips.data()) : -1;
  if (keys) s->length = keys->length;
  else if (model)
    world().log().Error("Animation on \"" + gameObject().name() + "\": the model " + model->path() + ".glb has no clip \"" +
                        c.name + "\"; it plays without moving the bones");
}

void Animation::Awake() {
  auto showsModel = [](const Ref<MeshRenderer>& r) { return r && r->model; };
  model_ = GetComponent<MeshRenderer>();
  if (!showsModel(model_)) {
    model_ = nullptr;
    for (const Ref<MeshRenderer>& r : gameObject().GetComponentsInChildren<MeshRenderer>(true))
      if (showsModel(r)) {
        model_ = r;
        break;
      }
  }
  if (model_)
    for (const ModelClip& c : model_->model->clips)
      if (!State(c.name)) AddClip({c.name, c.length, WrapMode::Default});
  for (const auto& c : clips) AddClip(c);
  world().system<AnimationSystem>().animations.push_back(Self<Animation>());
}

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

AnimationState* Animation::State(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationState* Animation::State(std::string_view name) const { return const_cast<Animation*>(this)->State(name); }

void Animation::Start(AnimationState& s, float fade) {
  s.enabled = true;
  s.queued = false;
  s.time = 0;
  if (fade <= 0) {
    s.weight = 1;
    s.fadeSpeed = 0;
  } else {
    s.fadeSpeed = 1.0f / fade;
  }
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
  AnimationState* target = State(name);
  if (!target) return false;
  for (auto& s : states_)
    if (&s != target && s.layer == target->layer) {
      s.enabled = false;
      s.queued = false;
      s.weight = 0;
      s.time = 0;
    }
  Start(*target, 0);
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  AnimationState* target = State(name);
  if (!target) return;
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  for (auto& s : states_)
    if (&s != target && s.layer == target->layer && s.enabled) s.fadeSpeed = -1.0f / fadeLength;
  bool wasPlaying = target->enabled;
  float keepTime = target->time;
  Start(*target, fadeLength);
  if (wasPlaying) target->time = keepTime;  // cross-fading to a playing clip does not restart it
}

void Animation::CrossFadeQueued(std::string_view name, float fadeLength) {
  AnimationState* target = State(name);
  if (!target) return;
  bool othersPlaying = std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) {
    return &s != target && s.layer == target->layer && s.enabled;
  });
  if (!othersPlaying) {
    CrossFade(name, fadeLength);
    return;
  }
  target->queued = true;
  target->fadeSpeed = fadeLength > 0 ? 1.0f / fadeLength : 0;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s.enabled = false;
    s.queued = false;
    s.weight = 0;
    s.time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) {
    s->enabled = false;
    s->queued = false;
    s->weight = 0;
    s->time = 0;
  }
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = State(name)) s->time = 0;
}

void Animation::Rewind() {
  for (auto& s : states_) s.time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = State(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

const AnimationState* Animation::current() const {
  const AnimationState* best = nullptr;
  for (const auto& s : states_)
    if (s.enabled && (!best || s.weight > best->weight)) best = &s;
  return best;
}

void Animation::Advance(float dt) {
  for (auto& s : states_) {
    if (!s.enabled) continue;
    s.time += dt * s.speed;
    if (s.fadeSpeed != 0) {
      s.weight = std::clamp(s.weight + s.fadeSpeed * dt, 0.0f, 1.0f);
      if (s.weight <= 0 && s.fadeSpeed < 0) {
        s.enabled = false;
        s.time = 0;
        s.fadeSpeed = 0;
        continue;
      }
      if (s.weight >= 1 && s.fadeSpeed > 0) s.fadeSpeed = 0;
    }
    WrapMode wrap = WrapOf(s);
    if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) continue;
    if (s.length <= 0 || (s.speed >= 0 ? s.time < s.length : s.time > 0)) continue;
    if (wrap == WrapMode::ClampForever) {
      s.time = s.speed >= 0 ? s.length : 0;
      continue;
    }
    s.enabled = false;
    s.weight = 0;
    s.time = 0;
  }
  // Queued clips start once nothing else of their layer plays.
  for (auto& q : states_) {
    if (!q.queued) continue;
    bool othersPlaying = std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) {
      return &s != &q && s.layer == q.layer && s.enabled;
    });
    if (!othersPlaying) Start(q, q.fadeSpeed > 0 ? 1.0f / q.fadeSpeed : 0);
  }
}

void AnimationSystem::UpdateEnd() {
  std::erase_if(animations, [](const Ref<Animation>& a) { return !a; });
  auto list = animations;
  for (auto& a : list)
    if (a && a->isActiveAndEnabled()) {
      a->Advance(a->world().time().deltaTime());
      a->ApplyPose();
    }
}

PLATFORM_COMPONENT(Animation);

}  // namespace platform
