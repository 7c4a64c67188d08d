/*
 * Gives the object's audio source the chosen clip and plays it at Start; without a source nothing
 * happens.
 */
#include "core/AudioWin.h"

#include "platform/audio.h"
#include "platform/field_codec.h"

namespace game {

void AudioWin::Describe(platform::TypeInfo<AudioWin>& t) { t.field("audioWin", &AudioWin::audioWin); }
PLATFORM_COMPONENT(AudioWin);

void AudioWin::Start() {
  auto source = GetComponent<platform::AudioSource>();
  if (!source) return;
  source->clip = audioWin;
  source->Play();
}

}  // namespace game
