/*
 * Loads WAV files through SDL, converts them to stereo floats at the bank's rate and caches them
 * by clip address. Get reads a file only on a miss and stores a failure as null, so it is neither
 * retried nor logged again. Since the address is the key, a clip has to stay alive for its entry
 * to remain its own.
 */
#include "platform/desktop/sound_bank.h"

#include <cstring>

#include <SDL.h>

#include "platform/log.h"

namespace platform::desktop {

namespace {

std::unique_ptr<Pcm> Read(const std::filesystem::path& file, int rate, std::string& error) {
  SDL_AudioSpec source{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &source, &data, &length)) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS, 2, rate) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place and may need more room on the way than the input takes; len_mult gives
  // the factor.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto pcm = std::make_unique<Pcm>();
  pcm->rate = rate;
  // SDL fills in len_cvt only when it converts; otherwise the loaded length already counts the
  // final bytes.
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  pcm->samples.resize(bytes / sizeof(float));
  std::memcpy(pcm->samples.data(), buffer.data(), pcm->samples.size() * sizeof(float));
  return pcm;
}

}  // namespace

const Pcm* SoundBank::Get(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  if (it != clips_.end()) return it->second.get();
  std::filesystem::path file = contentDir_ / (clip.path() + ".wav");
  std::string error;
  auto pcm = Read(file, rate_, error);
  if (!pcm) log_.Error("cannot play sound " + file.string() + ": " + error);
  return clips_.emplace(&clip, std::move(pcm)).first->second.get();
}

}  // namespace platform::desktop
