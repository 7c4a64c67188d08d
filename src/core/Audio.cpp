/*
 * Plays each sound from a temporary object placed at the given position.
 */
#include "core/Audio.h"

#include "platform/audio.h"
#include "platform/field_codec.h"

namespace game {

void Audio::Awake() { instance = Self<Audio>(); }

void Audio::PlaySound(const platform::Ref<platform::AudioClip>& clip, float volume, platform::vec3 position) {
  if (!clip) return;
  auto& sound = world().CreateObject("SOUND_" + clip->name());
  sound.transform().SetParent(&transform());
  sound.transform().SetPosition(position);
  auto& source = sound.AddComponent<platform::AudioSource>();
  source.clip = clip;
  source.volume = volume;
  source.Play();
  // The extra second keeps the end from being cut off: the object of a 2 s clip goes after 3 s.
  world().Destroy(sound, clip->length + 1);
}

PLATFORM_COMPONENT(Audio);

}  // namespace game
