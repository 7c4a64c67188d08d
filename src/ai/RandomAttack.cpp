/*
 * Picks a random death clip at Awake and plays it; without an Animation or clips it does nothing.
 */
#include "ai/RandomAttack.h"

#include "platform/field_codec.h"

namespace game {

void RandomAttack::Describe(platform::TypeInfo<RandomAttack>& t) {
  t.field("a", &RandomAttack::a).field("deathClips", &RandomAttack::deathClips);
}
PLATFORM_COMPONENT(RandomAttack);

void RandomAttack::Awake() {
  if (!a || deathClips.empty()) return;
  const platform::AnimationClip& death = world().random().Pick(deathClips);
  // Added first, since it is then selected by name.
  a->AddClip(death);
  a->clip = death.name;
  a->Play();
}

}  // namespace game
