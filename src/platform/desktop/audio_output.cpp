/*
 * Opens a stereo float SDL device and feeds it the world's playing voices. Each frame Update turns
 * every playing voice that has a clip into a MixVoice with left and right gains and PCM from the
 * bank, then gives the list to the mixer. SDL calls Callback on its own thread to pull mixed
 * samples, so the mixer is shared between threads and Update changes it only under the device
 * lock. If the device does not open, device_ stays 0 and Update returns at once.
 */
#include "platform/desktop/audio_output.h"

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

constexpr int kRate = 48000;

// An AudioListener wins over the main camera; with neither, the default pose is used.
ListenerPose Listener(World& world) {
  Ref<Transform> at;
  if (auto listener = world.FindObjectOfType<AudioListener>()) at = Ref<Transform>(&listener->transform());
  else if (auto camera = Camera::main(world)) at = Ref<Transform>(&camera->transform());
  if (!at) return {};
  return {at->position(), at->right()};
}

}  // namespace

AudioOutput::AudioOutput(World& world) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    world.log().Info(std::string("no sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  // Allowing no changes makes SDL convert for the hardware, so Callback can count on two floats
  // per frame.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    world.log().Info(std::string("no sound: ") + SDL_GetError());
    return;
  }
  bank_ = std::make_unique<SoundBank>(world.resources().contentDir(), kRate, world.log());
  // SDL opens devices paused; playback starts only once the bank exists.
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  // Closing stops the callback before mixer_ is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update(World& world) {
  if (!device_) return;
  std::vector<MixVoice> voices;
  auto* system = world.findSystem<AudioSystem>();
  if (system && !system->paused) {
    ListenerPose listener = Listener(world);
    double now = world.time().realtimeSinceStartup();
    for (const Voice* v : system->playing()) {
      if (!v->clip) continue;
      // A voice follows its source while the source lives.
      vec3 position = v->source ? v->source->transform().position() : v->position;
      StereoGain gain = VoiceGain(v->volume * system->masterVolume, v->spatialBlend, v->minDistance, v->maxDistance,
                                  position, listener);
      MixVoice m;
      m.key = {v->source.get(), v->clip.get(), v->startedAt, v->oneShot};
      m.pcm = bank_->Get(*v->clip);
      m.left = gain.left;
      m.right = gain.right;
      m.pitch = v->pitch;
      m.loop = v->loop;
      m.elapsed = now - v->startedAt;
      voices.push_back(m);
    }
  }
  SDL_LockAudioDevice(device_);
  mixer_.Update(voices);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  // A stereo frame is 8 bytes, so 8192 bytes ask for 1024 frames.
  static_cast<AudioOutput*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform::desktop
