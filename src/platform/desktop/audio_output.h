#pragma once
// The sound device: the world's playing voices, mixed as the listener hears them.

#include <memory>

#include <SDL.h>

#include "platform/desktop/mixer.h"
#include "platform/desktop/sound_bank.h"

namespace platform {
class World;
}

namespace platform::desktop {

class AudioOutput {
 public:
  // Without a sound device the game runs silent, saying so once in the log.
  explicit AudioOutput(World& world);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Hands the mixer this frame's voices.
  void Update(World& world);

 private:
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<SoundBank> bank_;
  Mixer mixer_;
};

}  // namespace platform::desktop
