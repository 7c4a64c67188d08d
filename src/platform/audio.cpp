/*
 * Keeps a record of started sounds and answers from it which still sound. A source builds a voice
 * from its present settings and hands it to the world's AudioSystem, which appends it to played_
 * and its index to live_. Stopping only marks the voice; FrameEnd later drops finished indexes and
 * trims a long record. Because live_ holds positions in played_, code that removes voices must
 * clear or rebuild live_ as well.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/field_codec.h"

namespace platform {

// The pointers lead into played_, so use them before another sound starts or the record is
// trimmed.
std::vector<const Voice*> AudioSystem::playing() const {
  std::vector<const Voice*> out;
  double now = world_.time().realtimeSinceStartup();
  for (size_t i : live_)
    if (Live(played_[i], now)) out.push_back(&played_[i]);
  return out;
}

// The returned reference holds only until the next Start, which may move the whole vector.
Voice& AudioSystem::Start(Voice voice) {
  live_.push_back(played_.size());
  played_.push_back(std::move(voice));
  return played_.back();
}

void AudioSystem::StopSource(const AudioSource& source) {
  for (size_t i : live_)
    if (played_[i].source.get() == &source) played_[i].stopped = true;
}

bool AudioSystem::SourcePlaying(const AudioSource& source) const {
  double now = world_.time().realtimeSinceStartup();
  for (size_t i : live_)
    if (played_[i].source.get() == &source && Live(played_[i], now)) return true;
  return false;
}

void AudioSystem::ClearRecord() {
  played_.clear();
  live_.clear();
}

void AudioSystem::FrameEnd() {
  double now = world_.time().realtimeSinceStartup();
  std::erase_if(live_, [&](size_t i) { return !Live(played_[i], now); });
  // Sounds long over are dropped so the record stays small in a long game; it is cut back to half its limit
  // at a time, so a busy map does not move the whole record every frame.
  constexpr size_t kKept = 4096;
  if (played_.size() <= 2 * kKept) return;
  // Stopped voices go at once, others once they ended over five seconds ago; a loop goes only when
  // stopped.
  std::erase_if(played_, [now](const Voice& v) { return v.stopped || (!v.loop && v.endsAt + 5 < now); });
  // Then the oldest of those that ended; a voice still sounding (a map's music loop) stays.
  size_t excess = played_.size() > kKept ? played_.size() - kKept : 0;
  // Counts excess down from the oldest voice on: 8000 left after the first pass give 3904 to drop,
  // or fewer if not enough have ended.
  std::erase_if(played_, [&](const Voice& v) { return excess > 0 && !Live(v, now) && (--excess, true); });
  // Erasing shifted the positions, so the old indexes are useless and the list is built again.
  live_.clear();
  for (size_t i = 0; i < played_.size(); ++i)
    if (Live(played_[i], now)) live_.push_back(i);
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

Voice AudioSource::Make(const AudioClip& c, float scale, bool oneShot) const {
  Voice v;
  v.source = Ref<AudioSource>(const_cast<AudioSource*>(this));
  v.clip = Ref<AudioClip>(const_cast<AudioClip*>(&c));
  v.clipName = c.name();
  v.position = transform().position();
  v.volume = mute ? 0.0f : volume * scale;
  v.pitch = pitch;
  v.spatialBlend = spatialBlend;
  v.minDistance = minDistance;
  v.maxDistance = maxDistance;
  v.oneShot = oneShot;
  v.loop = loop && !oneShot;
  v.startedAt = gameObject().world().time().realtimeSinceStartup();
  // The sign of the pitch is ignored and the floor avoids dividing by zero: a 10-second clip at
  // pitch -2 ends after 5 seconds.
  float p = std::max(0.01f, std::abs(pitch));
  v.endsAt = v.startedAt + c.length / p;
  return v;
}

// Stops first, so a call without a clip or on an inactive source still silences its earlier
// sounds, one-shots included.
void AudioSource::Play() {
  auto& system = world().system<AudioSystem>();
  system.StopSource(*this);
  if (!clip || !isActiveAndEnabled()) return;
  system.Start(Make(*clip, 1, false));
}

void AudioSource::Stop() { world().system<AudioSystem>().StopSource(*this); }

// Stops nothing, so one-shots overlap each other and the source's own clip.
void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  world().system<AudioSystem>().Start(Make(oneShot, volumeScale, true));
}

bool AudioSource::isPlaying() const {
  auto* system = gameObject().world().findSystem<AudioSystem>();
  return system && system->SourcePlaying(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (auto* system = world().findSystem<AudioSystem>()) system->StopSource(*this);
}

float AudioListener::volume(World& world) { return world.system<AudioSystem>().masterVolume; }
void AudioListener::SetVolume(World& world, float v) { world.system<AudioSystem>().masterVolume = math::Clamp01(v); }

PLATFORM_COMPONENT(AudioSource);
PLATFORM_COMPONENT(AudioListener);

}  // namespace platform
