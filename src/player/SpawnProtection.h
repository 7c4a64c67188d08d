#pragma once
// A team's base barrier: a bubble that shows only when a bullet strikes it, flashing and fading out.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace game {

class SpawnProtection : public platform::Behaviour {
 public:
  std::string Team;  // the "TeamName" of the side it shelters
  platform::Ref<platform::AudioClip> HitClip;
  platform::Color ProtectionColor{1, 0, 0, 1};
  platform::Color current{1, 0, 0, 0};  // the colour shown

  static void Describe(platform::TypeInfo<SpawnProtection>& t);
  void Start() override;
  void Update() override;
  void GetHit();

 private:
  void Apply();
};

}  // namespace game
