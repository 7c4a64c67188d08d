#pragma once
// A team's base barrier; here the flash and sound of a bullet striking it.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace game {

class SpawnProtection : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioClip> HitClip;
  platform::Color ProtectionColor{1, 0, 0, 1};
  platform::Color current{1, 0, 0, 0};  // the colour shown

  static void Describe(platform::TypeInfo<SpawnProtection>& t);
  void GetHit();
};

}  // namespace game
