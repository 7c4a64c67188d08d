#include "ai/ZombieRagdollTexturizer.h"

#include "platform/field_codec.h"

namespace game {

void ZombieRagdollTexturizer::Describe(platform::TypeInfo<ZombieRagdollTexturizer>& t) {
  t.field("headMesh", &ZombieRagdollTexturizer::headMesh)
      .field("bodyMesh", &ZombieRagdollTexturizer::bodyMesh)
      .field("hand01Mesh", &ZombieRagdollTexturizer::hand01Mesh)
      .field("hand02Mesh", &ZombieRagdollTexturizer::hand02Mesh)
      .field("leg01Mesh", &ZombieRagdollTexturizer::leg01Mesh)
      .field("leg02Mesh", &ZombieRagdollTexturizer::leg02Mesh)
      .field("possibleTextures", &ZombieRagdollTexturizer::possibleTextures)
      .message("applyNewTexture", &ZombieRagdollTexturizer::applyNewTexture);
}
PLATFORM_COMPONENT(ZombieRagdollTexturizer);

}  // namespace game
