/*
 * Plays a random footstep while the player moves on the ground, at a spacing that depends on the
 * gait.
 */
#include "player/FPSSoundController.h"

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/world.h"

namespace game {

void FPSSoundController::Describe(platform::TypeInfo<FPSSoundController>& t) {
  t.field("walkSounds", &FPSSoundController::walkSounds)
      .field("walkStepLength", &FPSSoundController::walkStepLength)
      .field("runStepLenght", &FPSSoundController::runStepLenght)
      .field("crouchStepLenght", &FPSSoundController::crouchStepLenght);
}
PLATFORM_COMPONENT(FPSSoundController);

void FPSSoundController::Awake() {
  motor = GetComponent<FPScontroller>();
  StepLenght = walkStepLength;
}

void FPSSoundController::FixedUpdate() {
  if (!motor || motor->prone) return;
  if (motor->Walking && motor->grounded && !motor->crouch) {
    PlayStep();
    // Set after the attempt, so it governs the next one. When walking and running both hold, the
    // running value is written last and sets the pace: 0.38 with the defaults, not 0.45.
    StepLenght = walkStepLength;
  }
  if (motor->Running && motor->grounded) {
    PlayStep();
    StepLenght = runStepLenght;
  }
  if (motor->Walking && motor->crouch && motor->grounded) {
    PlayStep();
    StepLenght = crouchStepLenght;
  }
}

void FPSSoundController::PlayStep() {
  float now = world().time().time();
  // A length of zero or less silences the steps. The time test also stops a second step within one
  // fixed update.
  if (StepLenght <= 0 || now - lastStep < StepLenght) return;
  auto source = GetComponent<platform::AudioSource>();
  if (!source || walkSounds.empty()) return;
  const auto& clip = world().random().Pick(walkSounds);
  if (clip) source->PlayOneShot(*clip);
  // Moves on even when the picked clip is empty, so a gap in the list costs one silent step and
  // keeps the rhythm.
  lastStep = now;
}

}  // namespace game
