#pragma once
// Clip playback by name with cross-fades, queues, layers, speeds and is-playing
// queries. The clips' clocks advance, with exact timing, after each frame's
// updates; when the object (or one below it) shows a model, the model's clips of
// the same names then move its bones, headless as in the window. A clip's events
// send their named messages to the object as playback passes their times.

#include <bit>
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

// Whether a clip plays: anyone may read it, only the clip's Animation sets it, for it keeps the list of
// those that play and each frame looks at those alone.
class PlayingFlag {
 public:
  operator bool() const { return on_; }

 private:
  friend class Animation;
  PlayingFlag& operator=(bool on) {
    on_ = on;
    return *this;
  }
  bool on_ = false;
};

// Aligned so that what a frame's playback reads of every state (the name looked up, the clock, weight and
// layer, whether it plays or waits, the model's clip) shares one cache line: the loops over a character's states
// touch a line each. A playing one's pose and events read the second line too.
struct alignas(64) AnimationState {
  std::string name;
  float length = 1;
  float speed = 1;
  float time = 0;
  float weight = 0;
  int layer = 0;
  WrapMode wrapMode = WrapMode::Default;
  PlayingFlag enabled;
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
  bool queued = false;
  std::int16_t modelClip = -1;  // into the model's clips, which are far fewer
  float fadeSpeed = 0;  // weight change per second while fading; with the fields above, the end of the first line
  std::vector<std::uint32_t> keys;  // per channel of the model's clip, the key last sampled
  std::vector<Mix> mixing;
  std::vector<AnimationEvent> events;  // by time, within the length; its size ends the second line
};

// Only the bones something has read (a hit box on them, a weapon in a hand, the renderer drawing them, a script)
// are set every frame; the others take the frame's pose the moment anything reads or writes them.
class Animation : public Behaviour, private PoseSource {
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
  void OnDestroy() override;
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
  // A playing clip as a frame's pose took it.
  struct Posing {
    size_t state;  // into states_
    int modelClip;
    float time;  // into the clip
    float weight;
    int layer;
  };
  // One event a frame's playback passed: indices into the states and their events.
  struct Passed {
    size_t state;
    size_t event;
  };
  static constexpr size_t kNone = SIZE_MAX;
  // The state of a name, or kNone.
  size_t Find(std::string_view name) const;
  void SetPlaying(size_t state, bool on);
  // Calls `f` with the index of each state, in order, that has its bit in `bits` (a word per 64 states).
  template <class F>
  static void EachOf(const std::vector<std::uint64_t>& bits, F&& f) {
    for (size_t w = 0; w < bits.size(); ++w)
      for (std::uint64_t b = bits[w]; b; b &= b - 1) f(w * 64 + static_cast<size_t>(std::countr_zero(b)));
  }
  void Start(size_t state, float fade);
  // Another state of its layer plays.
  bool OthersPlaying(size_t state) const;
  // Notes, in the order playback meets them, the events of a state that its clock passes going
  // from `from` to `to` (unwrapped clip times): once per crossing, loops' wraps included.
  void PassEvents(size_t state, float from, float to);
  void SendPassedEvents();
  float ClipTime(const AnimationState& s) const;
  // Sets the bones of the pose of `clips`: every read bone (node < 0), noting in moved_ what the pose moves
  // of each bone, or that one node's bone alone.
  void Pose(const std::vector<Posing>& clips, const Model& model, const ModelTree& tree, int node);
  // The one clip that holds all the weight sets the bones it moves straight from its keys.
  void ApplyAlone(const Posing& p, const Model& model, const ModelTree& tree, int node);
  // The last frame's pose was that clip alone, on the same bones, with the same ones read: this frame's sets the
  // channels of the read bones and leaves the others lagging as they are.
  bool PoseAloneAgain(const ModelTree& tree) const;
  bool Alone(const std::vector<Posing>& clips) const;
  void ApplyBlend(const std::vector<Posing>& clips, const Model& model, const ModelTree& tree, int node);
  // After a frame's pose: the bones it did not set lag behind it, and ask when read.
  void LeaveUnread(const Model& model, const ModelTree& tree);
  void PoseNow(Transform& bone) override;
  // Each lagging bone lets go of this animation: set from the last pose when it can still be.
  void CatchUpAll();
  WrapMode WrapOf(const AnimationState& s) const { return s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode; }
  std::vector<AnimationState> states_;
  // A bit per state: it plays (so a frame's playback looks at these alone); State() gave it out, so its clock
  // and weight may have been set from outside while it stopped (others stopped have both at 0).
  std::vector<std::uint64_t> playing_, handedOut_;
  std::vector<std::uint32_t> nameHashes_;  // per state, of its name: a search by name reads these, not the states
  bool mayBeQueued_ = false;     // a state was queued since Advance last found none waiting
  mutable size_t lastState_ = 0;  // the state last looked up by name: a character asks for the same one all frame
  Ref<MeshRenderer> model_;  // the renderer whose model the clips move
  MeshRenderer* renderer_ = nullptr;   // model_ as last asked,
  uint64_t rendererAt_ = UINT64_MAX;  // at this destroy count of the world
  std::vector<Posing> posing_;  // the pose being made, reused every frame
  std::vector<Posing> posed_;   // the last pose made, which lagging bones take when read
  Ref<Model> posedModel_;
  const ModelTree* posedTree_ = nullptr;  // the renderer's, alive while model_ is
  uint64_t posedGeneration_ = 0;
  // Per node of the posed model: something read its bone, so every pose sets it; the properties (a bit per
  // ModelProperty) of the last pose it lags behind; those the pose being made moves.
  std::vector<std::uint8_t> read_, pending_, moved_;
  std::vector<Ref<Transform>> lagging_;  // the bones pending_ is about, for when this is destroyed
  size_t reads_ = 0;                      // the nodes read_ holds
  // What the last full pass was when one clip held all the weight (modelClip -1: it was not), and the channels
  // of that clip that set read bones.
  struct Alone {
    int modelClip = -1;
    uint64_t generation = 0;
    size_t reads = 0;
    std::vector<std::uint32_t> channels;
  } alone_;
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
