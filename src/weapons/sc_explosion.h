#pragma once
// A push-only explosion for content: a moment after it appears it throws the bodies around it, hardest at the
// centre, and removes itself.

#include "platform/behaviour.h"

namespace game {

class sc_explosion : public platform::Behaviour {
 public:
  static constexpr float kDelay = 0.01f;
  static constexpr float kUpwardsModifier = 1;

  platform::Ref<platform::GameObject> root;
  float radius = 10;
  float destroy_timer = 3;
  float power = 100;
  float exp_power = 2000;  // force at the centre

  static void Describe(platform::TypeInfo<sc_explosion>& t);
  void Start() override;
  void Explosion();
};

}  // namespace game
