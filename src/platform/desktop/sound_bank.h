#pragma once
// The samples of the clips that play, read from their .wav files and
// converted once to the mixer's format: interleaved stereo floats.

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"

namespace platform {
class Log;
}

namespace platform::desktop {

struct Pcm {
  std::vector<float> samples;  // left, right, left, right...
  int rate = 0;
  size_t frames() const { return samples.size() / 2; }
};

class SoundBank {
 public:
  SoundBank(std::filesystem::path contentDir, int rate, Log& log)
      : contentDir_(std::move(contentDir)), rate_(rate), log_(log) {}

  // The clip's samples at the bank's rate; none when its file cannot be read (logged once). Stays valid.
  const Pcm* Get(const AudioClip& clip);

 private:
  std::filesystem::path contentDir_;
  int rate_;
  Log& log_;
  std::unordered_map<const AudioClip*, std::unique_ptr<Pcm>> clips_;
};

}  // namespace platform::desktop
