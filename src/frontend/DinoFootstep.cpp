/*
 * Start builds and configures the audio source, and each step() swaps in a random clip and plays
 * it.
 */
#include "frontend/DinoFootstep.h"

#include "platform/field_codec.h"

namespace game {

void DinoFootstep::Describe(platform::TypeInfo<DinoFootstep>& t) {
  t.field("stepAuds", &DinoFootstep::stepAuds).field("distVolum", &DinoFootstep::distVolum).message("step", &DinoFootstep::step);
}
PLATFORM_COMPONENT(DinoFootstep);

void DinoFootstep::Start() {
  auto& source = gameObject().AddComponent<platform::AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1;
  // Read once here, so a later change of `distVolum` does not reach the source.
  source.maxDistance = distVolum;
  stepAud = source;
}

void DinoFootstep::step() {
  // An animation event may come before Start has made the source.
  if (!stepAud || stepAuds.empty()) return;
  stepAud->clip = world().random().Pick(stepAuds);
  stepAud->Play();
}

}  // namespace game
