/*
 * Start loads the stored volume, or stores the default if there is none; FixedUpdate passes on the
 * current value, so a change reaches the listener by the next step.
 */
#include "core/AudioManager.h"

#include "core/m_PrefsHandler.h"
#include "platform/audio.h"
#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(AudioManager);

void AudioManager::Start() {
  if (!m_PrefsHandler::HasKey("Volume")) m_PrefsHandler::SetFloat("Volume", kDefaultVolume);
  else volume(m_PrefsHandler::GetFloat("Volume", m_PrefsHandler::kNoDefaultFloat));
}

void AudioManager::FixedUpdate() { platform::AudioListener::SetVolume(world(), volume()); }

}  // namespace game
