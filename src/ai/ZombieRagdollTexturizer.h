#pragma once
// Carried by ragdolls that keep their own look: a skin call reaching one changes nothing.

#include "ai/randomTexture.h"

namespace game {

class ZombieRagdollTexturizer : public SkinnedBody {
 public:
  static void Describe(platform::TypeInfo<ZombieRagdollTexturizer>& t);
  void applyNewTexture(int) {}
};

}  // namespace game
