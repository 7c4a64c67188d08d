#pragma once
// Footsteps at the walking, running or crouching pace while the player moves on the ground.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "player/FPScontroller.h"

namespace game {

class FPSSoundController : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::AudioClip>> walkSounds;
  float walkStepLength = 0.45f;
  float runStepLenght = 0.38f;
  float crouchStepLenght = 0.38f;
  platform::Ref<FPScontroller> motor;
  float lastStep = -10;
  float StepLenght = 0;

  static void Describe(platform::TypeInfo<FPSSoundController>& t);

  void Awake() override;
  void FixedUpdate() override;

 private:
  void PlayStep();
};

}  // namespace game
