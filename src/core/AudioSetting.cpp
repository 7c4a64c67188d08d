/*
 * Keeps the slider and the master volume in step.
 */
#include "core/AudioSetting.h"

#include "core/AudioManager.h"
#include "core/m_PrefsHandler.h"
#include "platform/audio.h"
#include "platform/field_codec.h"

namespace game {

void AudioSetting::Describe(platform::TypeInfo<AudioSetting>& t) { t.message("SetVolume", &AudioSetting::SetVolume); }
PLATFORM_COMPONENT(AudioSetting);

void AudioSetting::OnEnable() {
  // Without notifying, so that showing the slider does not trigger SetVolume.
  if (slider) slider->SetValueWithoutNotify(platform::AudioListener::volume(world()));
}

void AudioSetting::SetVolume() {
  if (!slider) return;
  float v = slider->value();
  // Needed besides the listener call below, or AudioManager's next FixedUpdate would bring back
  // the old volume.
  AudioManager::volume(v);
  m_PrefsHandler::SetFloat("Volume", v);
  platform::AudioListener::SetVolume(world(), v);
}

}  // namespace game
