/*
 * Turns a list of voices into interleaved stereo samples. Update matches the new list to playing_
 * by key, so a known voice keeps its cursor while its gains, pitch and loop flag are replaced; Mix
 * then reads from those cursors and advances them. The clips are borrowed between calls, so each
 * Pcm must outlive its voice's stay in playing_.
 */
#include "platform/desktop/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

StereoGain VoiceGain(float volume, float spatialBlend, float minDistance, float maxDistance, vec3 position,
                     const ListenerPose& listener) {
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  vec3 offset = position - listener.position;
  float distance = glm::length(offset);
  float falloff = 1;
  if (distance > maxDistance) falloff = 0;
  else if (distance > minDistance && distance > 0) falloff = std::max(minDistance, 0.0f) / distance;
  float pan = distance > 1e-4f ? glm::dot(offset / distance, listener.right) * blend : 0.0f;
  // At blend 1, minimum 2 and distance 8 the falloff is 0.25; at blend 0.5 the gain is 0.5 + 0.5 *
  // 0.25 = 0.625 of the volume.
  float gain = volume * (1 - blend + blend * falloff);
  // Panning only lowers the far side: a pan of 0.5 leaves the right at full gain and halves the
  // left.
  return {gain * std::min(1.0f, 1 - pan), gain * std::min(1.0f, 1 + pan)};
}

void Mixer::Update(const std::vector<MixVoice>& voices) {
  std::vector<Playing> next;
  next.reserve(voices.size());
  for (const MixVoice& v : voices) {
    // An empty clip would make the fmod calls divide by zero.
    if (!v.pcm || v.pcm->frames() == 0) continue;
    auto known = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.voice.key == v.key; });
    double cursor = known != playing_.end() ? known->cursor : v.elapsed * v.pcm->rate * std::max(0.0f, v.pitch);
    // A one-shot is not wrapped, so one that starts past its end stays silent and Mix drops it.
    if (known == playing_.end() && v.loop) cursor = std::fmod(cursor, static_cast<double>(v.pcm->frames()));
    next.push_back({v, cursor});
  }
  playing_ = std::move(next);
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  for (Playing& p : playing_) {
    const auto& samples = p.voice.pcm->samples;
    const auto length = static_cast<double>(p.voice.pcm->frames());
    double step = std::max(0.0f, p.voice.pitch);
    for (int f = 0; f < frames; ++f) {
      if (p.cursor >= length) {
        if (!p.voice.loop) break;
        p.cursor = std::fmod(p.cursor, length);
      }
      // Linear interpolation between neighbouring frames, for pitches other than 1.
      auto i = static_cast<size_t>(p.cursor);
      // On the last frame a loop blends towards frame 0, while a one-shot holds its final sample.
      auto j = i + 1 < static_cast<size_t>(length) ? i + 1 : (p.voice.loop ? 0 : i);
      auto t = static_cast<float>(p.cursor - static_cast<double>(i));
      float l = samples[i * 2] + (samples[j * 2] - samples[i * 2]) * t;
      float r = samples[i * 2 + 1] + (samples[j * 2 + 1] - samples[i * 2 + 1]) * t;
      out[f * 2] += l * p.voice.left;
      out[f * 2 + 1] += r * p.voice.right;
      p.cursor += step;
    }
  }
  std::erase_if(playing_, [](const Playing& p) { return !p.voice.loop && p.cursor >= static_cast<double>(p.voice.pcm->frames()); });
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform::desktop
