/*
 * Keeps one state per named clip and moves the clocks, weights and fades of those that play. Awake
 * fills the states from the model's clips and then the component's own; the play, fade and stop
 * calls only change states. Once a frame AnimationSystem::UpdateEnd calls Advance, which moves the
 * clocks, starts queued clips and sends the events passed, and then ApplyPose, which sets the
 * bones from the result. A state's enabled flag and its bit in playing_ must agree, so both change
 * through SetPlaying.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/presentation.h"

namespace platform {

void AnimationEvent::Describe(TypeInfo<AnimationEvent>& t) {
  t.field("time", &AnimationEvent::time).field("functionName", &AnimationEvent::functionName);
}

void AnimationClip::Describe(TypeInfo<AnimationClip>& t) {
  t.field("name", &AnimationClip::name)
      .field("length", &AnimationClip::length)
      .field("wrapMode", &AnimationClip::wrapMode)
      .field("events", &AnimationClip::events);
}

void Animation::Describe(TypeInfo<Animation>& t) {
  t.field("clips", &Animation::clips)
      .field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("wrapMode", &Animation::wrapMode);
}

namespace {

// Cutting the hash to 32 bits may make two names collide, so Find still compares the names after a
// match.
std::uint32_t NameHash(std::string_view name) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)); }

}  // namespace

// A name that exists already has its length, wrap mode and events replaced, while its clock,
// weight, speed and layer stay. A new name may move the whole vector, so pointers that State()
// returned earlier must not be kept across this call.
void Animation::AddClip(const AnimationClip& c) {
  size_t found = Find(c.name);
  if (found == kNone) {
    found = states_.size();
    states_.emplace_back().name = c.name;
    nameHashes_.push_back(NameHash(c.name));
    playing_.resize(states_.size() / 64 + 1);
    handedOut_.resize(playing_.size());
  }
  AnimationState* s = &states_[found];
  s->length = c.length;
  s->wrapMode = c.wrapMode;
  // A clip the model has runs for as long as the model's keys do.
  const Model* model = model_ ? model_->model.get() : nullptr;
  const ModelClip* keys = model ? model->Clip(c.name) : nullptr;
  // The index of the clip within the model, or -1 when the model has no keys for it; ApplyPose
  // passes over states with -1.
  s->modelClip = keys ? static_cast<std::int16_t>(keys - model->clips.data()) : -1;
  if (keys) s->length = keys->length;
  else if (model)
    world().log().Error("Animation on \"" + gameObject().name() + "\": the model " + model->path() + ".glb has no clip \"" +
                        c.name + "\"; it plays without moving the bones");
  s->events = c.events;
  // An event past the end is pulled back to it: at 3 s in a clip of 2 s it is sent at 2 s. The
  // inner max keeps the upper bound from falling below the lower one when the length is negative.
  for (AnimationEvent& e : s->events) e.time = std::clamp(e.time, 0.0f, std::max(s->length, 0.0f));
  std::stable_sort(s->events.begin(), s->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// The object's own renderer wins if it shows a model; otherwise the first one below that does. The
// model's clips go in first, so that an entry of the same name in `clips` then updates that state
// with its wrap mode and events.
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
      if (Find(c.name) == kNone) AddClip({c.name, c.length, WrapMode::Default});
  for (const auto& c : clips) AddClip(c);
  world().system<AnimationSystem>().animations.push_back(Self<Animation>());
}

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty() && !isPlaying()) Play();
}

// Tries the last state found, then the hashes. Only a successful search moves lastState_, so
// unknown names do not disturb it.
size_t Animation::Find(std::string_view name) const {
  if (lastState_ < states_.size() && states_[lastState_].name == name) return lastState_;
  const std::uint32_t hash = NameHash(name);
  for (size_t i = 0; i < nameHashes_.size(); ++i)
    if (nameHashes_[i] == hash && states_[i].name == name) return lastState_ = i;
  return kNone;
}

// The caller may set the clock or weight of a stopped state through this pointer, so the state is
// marked and Play resets it along with the playing ones. The mark is never taken back. The const
// overload leaves no mark.
AnimationState* Animation::State(std::string_view name) {
  const size_t i = Find(name);
  if (i == kNone) return nullptr;
  handedOut_[i / 64] |= std::uint64_t{1} << (i % 64);
  return &states_[i];
}

const AnimationState* Animation::State(std::string_view name) const {
  const size_t i = Find(name);
  return i == kNone ? nullptr : &states_[i];
}

// State 70, for example, is bit 6 of word 1.
void Animation::SetPlaying(size_t state, bool on) {
  states_[state].enabled = on;
  const std::uint64_t bit = std::uint64_t{1} << (state % 64);
  if (on) playing_[state / 64] |= bit;
  else playing_[state / 64] &= ~bit;
}

// With a fade the weight is not reset but climbs from where it stands: a fade of 0.25 s gives a
// speed of 4 a second, so a state already at 0.5 is full after 0.125 s.
void Animation::Start(size_t state, float fade) {
  SetPlaying(state, true);
  AnimationState& s = states_[state];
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
  const size_t target = Find(name);
  if (target == kNone) return false;
  const int layer = states_[target].layer;
  // Those of the layer stop at the start. A state that neither plays nor waits has its clock and weight at 0
  // already, unless it was given out and set from outside.
  auto stop = [&](size_t i) {
    AnimationState& s = states_[i];
    if (i == target || s.layer != layer) return;
    SetPlaying(i, false);
    s.queued = false;
    s.weight = 0;
    s.time = 0;
  };
  // A waiting state has no bit in playing_, so while one may exist every state has to be looked at
  // to cancel it.
  if (mayBeQueued_) {
    for (size_t i = 0; i < states_.size(); ++i) stop(i);
  } else {
    // The loop runs over a copy of each word, so SetPlaying may clear bits in playing_ meanwhile.
    for (size_t w = 0; w < playing_.size(); ++w)
      for (std::uint64_t b = playing_[w] | handedOut_[w]; b; b &= b - 1) stop(w * 64 + static_cast<size_t>(std::countr_zero(b)));
  }
  Start(target, 0);
  return true;
}

// A state that is fading out still counts until its weight reaches 0, so a queued clip waits for
// the fade to finish.
bool Animation::OthersPlaying(size_t state) const {
  bool any = false;
  EachOf(playing_, [&](size_t i) { any = any || (i != state && states_[i].layer == states_[state].layer); });
  return any;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  const size_t target = Find(name);
  if (target == kNone) return;
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  AnimationState& t = states_[target];
  // The others fade from the weight they have, not from 1: at weight 0.5 and a fade of 0.3 s one
  // is gone after 0.15 s.
  EachOf(playing_, [&](size_t i) {
    if (i != target && states_[i].layer == t.layer) states_[i].fadeSpeed = -1.0f / fadeLength;
  });
  // Both are read before Start, which sets the flag and clears the clock.
  bool wasPlaying = t.enabled;
  float keepTime = t.time;
  Start(target, fadeLength);
  if (wasPlaying) t.time = keepTime;  // cross-fading to a playing clip does not restart it
}

void Animation::CrossFadeQueued(std::string_view name, float fadeLength) {
  const size_t found = Find(name);
  if (found == kNone) return;
  AnimationState* target = &states_[found];
  if (!OthersPlaying(found)) {
    CrossFade(name, fadeLength);
    return;
  }
  target->queued = true;
  mayBeQueued_ = true;
  // While the state waits, this field carries the fade length as its inverse: 0.5 s is kept as 2,
  // and Advance turns it back into 0.5. Zero means it starts at full weight.
  target->fadeSpeed = fadeLength > 0 ? 1.0f / fadeLength : 0;
}

void Animation::Stop() {
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    SetPlaying(i, false);
    s.queued = false;
    s.weight = 0;
    s.time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (const size_t i = Find(name); i != kNone) {
    AnimationState* s = &states_[i];
    SetPlaying(i, false);
    s->queued = false;
    s->weight = 0;
    s->time = 0;
  }
}

void Animation::Rewind(std::string_view name) {
  if (const size_t i = Find(name); i != kNone) states_[i].time = 0;
}

void Animation::Rewind() {
  for (auto& s : states_) s.time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = State(name);
  return s && s->enabled;
}

// Queued states do not count, as they have no bit until they start.
bool Animation::isPlaying() const {
  return std::any_of(playing_.begin(), playing_.end(), [](std::uint64_t w) { return w != 0; });
}

// Between equal weights the state added first wins.
const AnimationState* Animation::current() const {
  const AnimationState* best = nullptr;
  EachOf(playing_, [&](size_t i) {
    if (!best || states_[i].weight > best->weight) best = &states_[i];
  });
  return best;
}

// Each step covers the times from `a` up to but not including `b`, so an event on the border of
// two frames is sent once. Backwards, with a length of 2, going from 1.0 to 0.4 becomes 1.0 to
// 1.6, and an event at 0.5 is met at 1.5.
void Animation::PassEvents(size_t state, float from, float to) {
  const AnimationState& s = states_[state];
  const size_t n = s.events.size();
  const double length = s.length;
  if (n == 0 || from == to || length <= 0) return;
  // Backwards playback is forwards playback of the mirrored clip (time t read as length - t),
  // which meets the events in reverse.
  const bool backward = to < from;
  auto eventAt = [&](size_t i) { return backward ? n - 1 - i : i; };
  auto timeOf = [&](size_t i) { return backward ? length - s.events[eventAt(i)].time : double(s.events[eventAt(i)].time); };
  double a = backward ? length - from : from;
  double b = backward ? length - to : to;
  WrapMode wrap = WrapOf(s);
  // In a loop of length 2, going from 1.9 to 2.6 looks at passes 0 and 1; an event at 0.5 is met
  // in pass 1, at 2.5. In a ping-pong that pass runs in reverse, so the same event lies at 3.5.
  if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) {
    // Each pass through the clip is a period of the unwrapped time; a ping-pong's odd ones run backwards.
    for (double k = std::floor(a / length); k * length < b; ++k) {
      bool reversed = wrap == WrapMode::PingPong && std::fmod(k, 2.0) != 0;
      for (size_t j = 0; j < n; ++j) {
        size_t i = reversed ? n - 1 - j : j;
        double at = k * length + (reversed ? length - timeOf(i) : timeOf(i));
        if (a <= at && at < b) passed_.push_back({state, eventAt(i)});
      }
    }
    return;
  }
  // A clip that stops or holds at its end meets the events at the end as it gets there, and never again.
  if (a >= length) return;
  for (size_t i = 0; i < n; ++i) {
    double at = timeOf(i);
    if (a <= at && (at < b || b >= length)) passed_.push_back({state, eventAt(i)});
  }
}

void Animation::SendPassedEvents() {
  // A receiver may destroy this object; from then on nothing of it may be touched, the list included.
  Ref<Animation> self = Self<Animation>();
  for (size_t i = 0; self && i < passed_.size(); ++i) {
    const Passed p = passed_[i];
    // An earlier receiver may have replaced a state's events through AddClip, so the noted indices
    // are checked again.
    if (p.state >= states_.size() || p.event >= states_[p.state].events.size()) continue;
    message_ = states_[p.state].events[p.event].functionName;
    gameObject().SendMessage(message_);
  }
  if (self) passed_.clear();
}

void Animation::Advance(float dt) {
  EachOf(playing_, [&](size_t i) {
    AnimationState& s = states_[i];
    float from = s.time;
    s.time += dt * s.speed;
    if (s.fadeSpeed != 0) {
      s.weight = std::clamp(s.weight + s.fadeSpeed * dt, 0.0f, 1.0f);
      // A state that has faded out stops here, before PassEvents, so its last step sends no
      // events.
      if (s.weight <= 0 && s.fadeSpeed < 0) {
        SetPlaying(i, false);
        s.time = 0;
        s.fadeSpeed = 0;
        return;
      }
      if (s.weight >= 1 && s.fadeSpeed > 0) s.fadeSpeed = 0;
    }
    // This comes before the clock is held or rewound below, since it needs the unwrapped time to
    // see an event at the very end. Loops keep that unwrapped clock; ClipTime folds it when
    // posing.
    PassEvents(i, from, s.time);
    WrapMode wrap = WrapOf(s);
    if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) return;
    if (s.length <= 0 || (s.speed >= 0 ? s.time < s.length : s.time > 0)) return;
    // A held clip goes on playing at full length, or at 0 when run backwards, so it still poses
    // and keeps queued clips of its layer waiting.
    if (wrap == WrapMode::ClampForever) {
      s.time = s.speed >= 0 ? s.length : 0;
      return;
    }
    SetPlaying(i, false);
    s.weight = 0;
    s.time = 0;
  });
  // Queued clips start once nothing else of their layer plays.
  if (mayBeQueued_) {
    // Cleared first, then set again by any state that must go on waiting. Of two queued in one
    // layer, the first to start makes the second wait in turn.
    mayBeQueued_ = false;
    for (size_t i = 0; i < states_.size(); ++i) {
      AnimationState& q = states_[i];
      if (!q.queued) continue;
      if (OthersPlaying(i)) mayBeQueued_ = true;
      else Start(i, q.fadeSpeed > 0 ? 1.0f / q.fadeSpeed : 0);
    }
  }
  // Sent last, when clocks and queue are settled, because a receiver may play, stop or destroy
  // this animation.
  SendPassedEvents();
}

void AnimationSystem::UpdateEnd() {
  // Entries are erased only here, before the loop, so that indices hold while events run.
  std::erase_if(animations, [](const Ref<Animation>& a) { return !a; });
  // Index loop over those there now: an event may add animations, which start next frame. The handles are
  // asked in place rather than copied (a copy costs two atomic counts a character).
  for (size_t i = 0, n = animations.size(); i < n; ++i) {
    Animation* a = animations[i].get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->world().time().deltaTime());
    // An event may have destroyed it.
    if (animations[i]) a->ApplyPose();
  }
}

PLATFORM_COMPONENT(Animation);

}  // namespace platform
