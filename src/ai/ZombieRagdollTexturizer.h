#pragma once
// Carried by ragdolls that keep their own look: a skin call reaching one changes nothing.

#include <vector>

#include "ai/randomTexture.h"

namespace game {

class ZombieRagdollTexturizer : public platform::Behaviour {
 public:
  platform::Ref<platform::MeshRenderer> headMesh;
  platform::Ref<platform::MeshRenderer> bodyMesh;
  platform::Ref<platform::MeshRenderer> hand01Mesh;
  platform::Ref<platform::MeshRenderer> hand02Mesh;
  platform::Ref<platform::MeshRenderer> leg01Mesh;
  platform::Ref<platform::MeshRenderer> leg02Mesh;
  std::vector<TextureGroup> possibleTextures;

  static void Describe(platform::TypeInfo<ZombieRagdollTexturizer>& t);
  void applyNewTexture(int) {}
};

}  // namespace game
