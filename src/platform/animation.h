#pragma once
// Clip playback by name with cross-fades, queues, speeds and is-playing
// queries. Headless there are no bones: only the clips' clocks advance, with
// exact timing, after each frame's updates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/world_system.h"

namespace platform {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  WrapMode wrapMode = WrapMode::Default;
  static void Describe(TypeInfo<AnimationClip>& t);
};

struct AnimationState {
  std::string name;
  float length = 1;
  float speed = 1;
  float time = 0;
  float weight = 0;
  int layer = 0;
  WrapMode wrapMode = WrapMode::Default;
  bool enabled = false;
  float normalizedTime() const { return length > 0 ? time / length : 0; }
  void SetNormalizedTime(float t) { time = t * length; }

 private:
  friend class Animation;
  float fadeSpeed = 0;  // weight change per second while fading
  bool queued = false;
};

class Animation : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // for clips that leave theirs at Default

  static void Describe(TypeInfo<Animation>& t);

  bool Play();  // the default clip
  bool Play(std::string_view name);
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Starts `name` once every other clip of its layer has finished.
  void CrossFadeQueued(std::string_view name, float fadeLength = 0.3f);
  void PlayQueued(std::string_view name) { CrossFadeQueued(name, 0); }
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  void Rewind();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  bool HasClip(std::string_view name) const { return State(name) != nullptr; }
  void AddClip(const AnimationClip& clip);
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // A clip's state (length, speed, time, layer...); none for an unknown name.
  AnimationState* State(std::string_view name);
  const AnimationState* State(std::string_view name) const;
  AnimationState* operator[](std::string_view name) { return State(name); }
  // The enabled clip with the greatest weight, or none.
  const AnimationState* current() const;

  void Awake() override;
  void OnEnable() override;
  void Advance(float dt);

 private:
  void Start(AnimationState& s, float fade);
  WrapMode WrapOf(const AnimationState& s) const { return s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode; }
  std::vector<AnimationState> states_;
};

// Moves every enabled animation on by the frame's game time.
class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World&) {}
  std::vector<Ref<Animation>> animations;
  void UpdateEnd() override;
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever");
