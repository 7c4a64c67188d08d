#include "core/RandomSound.h"

#include "platform/field_codec.h"
#include "platform/random.h"
#include "platform/world.h"

namespace game {

void RandomSound::Describe(platform::TypeInfo<RandomSound>& t) {
  t.field("shoot", &RandomSound::shoot).field("audioSource", &RandomSound::audioSource);
}
PLATFORM_COMPONENT(RandomSound);

void RandomSound::Start() {
  if (!audioSource) audioSource = GetComponent<platform::AudioSource>();
  if (shoot.empty() || !audioSource) return;
  // Drawn from a stream of its own, so that which sound plays leaves the match's random draws (spawn
  // points, bots' choices) as they would be without it; the frame it starts on varies the pick.
  platform::Random own(world().time().frameCount() * 0x9E3779B97F4A7C15ull + 1);
  shootClip = own.Pick(shoot);
  audioSource->clip = shootClip;
  audioSource->Play();
}

}  // namespace game
