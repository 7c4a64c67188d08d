#pragma once
// Clip playback by name with cross-fades, queues, layers, speeds and is-playing
// queries. The clips' clocks advance, with exact timing, after each frame's
// updates; when the object (or one below it) shows a model, the model's clips of
// the same names then move its bones, headless as in the window. A clip's events
// send their named messages to the object as playback passes their times.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/math.h"
#include "platform/world_system.h"

namespace platform {

class MeshRenderer;
class Model;
class ModelTree;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A message by name (SendMessage to the animation's object) when playback passes `time`.
struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  static void Describe(TypeInfo<AnimationEvent>& t);
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationEvent> events{};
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
  // Limits the clip to `bone` and, when recursive, the bones below it; a clip with no
  // mixing transforms moves every bone it has keys for.
  void AddMixingTransform(Transform& bone, bool recursive = true);
  void RemoveMixingTransform(Transform& bone);

 private:
  friend class Animation;
  struct Mix {
    Ref<Transform> bone;
    bool recursive = true;
  };
  bool Moves(const Transform& bone) const;
  float fadeSpeed = 0;  // weight change per second while fading
  bool queued = false;
  int modelClip = -1;  // into the model's clips
  std::vector<std::uint32_t> keys;  // per channel of the model's clip, the key last sampled
  std::vector<Mix> mixing;
  std::vector<AnimationEvent> events;  // by time, within the length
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
  // Sets the bones to the blend of the playing clips: higher layers first, each taking up to all
  // the weight that is left; within a layer the weights share it; what is left holds the rest pose.
  // Bones no playing clip moves stay as they are.
  void ApplyPose();

 private:
  // One property of one node while blending.
  struct Slot {
    vec4 sum{0};
    float total = 0;      // weight given so far
    float remaining = 1;  // weight the lower layers may still take
    float layerSum = 0;   // weight the current layer asks for
  };
  // One event a frame's playback passed: indices into the states and their events.
  struct Passed {
    size_t state;
    size_t event;
  };
  void Start(AnimationState& s, float fade);
  // Notes, in the order playback meets them, the events of a state that its clock passes going
  // from `from` to `to` (unwrapped clip times): once per crossing, loops' wraps included.
  void PassEvents(size_t state, float from, float to);
  void SendPassedEvents();
  float ClipTime(const AnimationState& s) const;
  // The one clip that holds all the weight sets the bones it moves straight from its keys.
  void ApplyAlone(AnimationState& s, const Model& model, const ModelTree& tree);
  void ApplyBlend(const Model& model, const ModelTree& tree);
  WrapMode WrapOf(const AnimationState& s) const { return s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode; }
  std::vector<AnimationState> states_;
  Ref<MeshRenderer> model_;  // the renderer whose model the clips move
  std::vector<AnimationState*> playing_;  // reused every frame
  std::vector<Slot> slots_;  // per node and property, reused every frame
  std::vector<Passed> passed_;  // reused every frame
  std::string message_;         // the event being sent, safe from a receiver changing the clips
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
