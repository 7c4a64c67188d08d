/*
 * Describes the shared body fields and binds applyNewTexture to an empty handler, so the message
 * has no effect.
 */
#include "ai/ZombieRagdollTexturizer.h"

#include "platform/field_codec.h"

namespace game {

void ZombieRagdollTexturizer::Describe(platform::TypeInfo<ZombieRagdollTexturizer>& t) {
  BodyFields(t).message("applyNewTexture", &ZombieRagdollTexturizer::applyNewTexture);
}
PLATFORM_COMPONENT(ZombieRagdollTexturizer);

}  // namespace game
