#pragma once
// Mixes the voices that play into stereo frames: each voice's gains, pitch and
// loop, and where it has got to, kept from one update of the voice list to the next.

#include <vector>

#include "platform/desktop/sound_bank.h"
#include "platform/math.h"

namespace platform::desktop {

// What tells one started sound from another across updates.
struct VoiceKey {
  const void* source = nullptr;
  const void* clip = nullptr;
  double startedAt = 0;
  bool oneShot = false;
  friend bool operator==(const VoiceKey&, const VoiceKey&) = default;
};

struct MixVoice {
  VoiceKey key;
  const Pcm* pcm = nullptr;
  float left = 1, right = 1;
  float pitch = 1;
  bool loop = false;
  double elapsed = 0;  // seconds since it started: where a voice new to the mixer begins
};

struct StereoGain {
  float left, right;
};

struct ListenerPose {
  vec3 position{0};
  vec3 right{1, 0, 0};
};

// Volume with a distance falloff (full within minDistance, then minDistance / distance, silent past maxDistance)
// and a pan to the listener's side, both weighted by the spatial blend.
StereoGain VoiceGain(float volume, float spatialBlend, float minDistance, float maxDistance, vec3 position,
                     const ListenerPose& listener);

class Mixer {
 public:
  // Voices not in the list stop; those already playing go on where they are.
  void Update(const std::vector<MixVoice>& voices);
  // Writes `frames` stereo frames.
  void Mix(float* out, int frames);
  size_t playing() const { return playing_.size(); }

 private:
  struct Playing {
    MixVoice voice;
    double cursor;  // in frames of the clip
  };
  std::vector<Playing> playing_;
};

}  // namespace platform::desktop
