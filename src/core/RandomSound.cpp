#include "core/RandomSound.h"

#include "platform/field_codec.h"

namespace game {

void RandomSound::Describe(platform::TypeInfo<RandomSound>& t) {
  t.field("shoot", &RandomSound::shoot).field("audioSource", &RandomSound::audioSource);
}
PLATFORM_COMPONENT(RandomSound);

void RandomSound::Start() {
  if (!audioSource) audioSource = GetComponent<platform::AudioSource>();
  if (shoot.empty() || !audioSource) return;
  shootClip = world().random().Pick(shoot);
  audioSource->clip = shootClip;
  audioSource->Play();
}

}  // namespace game
