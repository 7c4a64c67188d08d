#pragma once
// Sound: sources that play clips at their object's position, the listener's
// master volume, and a record of what played (where and how loud) for tests
// and for the mixer of the desktop build.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/world_system.h"

namespace platform {

class AudioSource;

// One sound that started: a source's clip or a one-shot.
struct Voice {
  Ref<AudioSource> source;
  Ref<AudioClip> clip;
  std::string clipName;
  vec3 position{0};
  float volume = 1;  // the source's volume times the one-shot's scale; muted sources give 0
  float pitch = 1;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool loop = false;
  bool oneShot = false;
  double startedAt = 0;  // real time
  double endsAt = 0;     // real time; never for a loop
  bool stopped = false;
};

class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world) : world_(world) {}

  // The listener's master volume, 0..1.
  float masterVolume = 1;
  bool paused = false;

  // Everything that started, in order (kept for tests; the mixer reads the playing ones).
  const std::vector<Voice>& played() const { return played_; }
  std::vector<const Voice*> playing() const;
  Voice& Start(Voice voice);
  void StopSource(const AudioSource& source);
  bool SourcePlaying(const AudioSource& source) const;
  void ClearRecord();

  void FrameEnd() override;

 private:
  bool Live(const Voice& v, double now) const { return !v.stopped && (v.loop || now < v.endsAt); }

  World& world_;
  std::vector<Voice> played_;
  // Where in the record the voices that may still sound are: a source's stop or check reads these, not the
  // whole record, which holds thousands in a busy map.
  std::vector<size_t> live_;
};

class AudioSource : public Behaviour {
 public:
  Ref<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  float spatialBlend = 0;  // 0 flat, 1 fully positional
  bool mute = false;
  float minDistance = 1;
  float maxDistance = 500;
  bool playOnAwake = true;

  static void Describe(TypeInfo<AudioSource>& t);

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  // Until the clip's length (over the pitch) has passed, or for ever when looping.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Voice Make(const AudioClip& c, float scale, bool oneShot) const;
};

// Hears for the player; its master volume is the world's.
class AudioListener : public Behaviour {
 public:
  static float volume(World& world);
  static void SetVolume(World& world, float v);
};

}  // namespace platform
