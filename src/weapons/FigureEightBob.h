#pragma once
// Moves its object in a figure-of-eight about its rest position once every physics step while the player
// walks or runs, wider and faster as the player moves faster; in the air it goes back to its local origin.
// The weapon holder's sway and the camera's bob are the two kinds.

#include "platform/behaviour.h"
#include "platform/math.h"

namespace game {

class FPScontroller;

class FigureEightBob : public platform::Behaviour {
 public:
  float walkBobbingSpeed = 0.21f;  // phase step per physics step, radians
  float runBobbingSpeed = 0.35f;
  float idleBobbingSpeed = 0.1f;
  float bobbingAmount = 0.1f;
  float smooth = 1;
  platform::vec3 midpoint{0};  // the local rest position
  platform::Ref<platform::GameObject> player;
  float timer = 0;  // the phase, in [0, 2π]
  float bobbingSpeed = 0;
  platform::Ref<FPScontroller> motor;
  float BobbingAmount = 0;

  void Awake() override;
  void FixedUpdate() override;

 protected:
  // The phase steps as the player moves, already scaled for the time scale.
  struct Speeds {
    float walk, run, idle;
  };
  template <class T>
  static void DescribeBob(platform::TypeInfo<T>& t);
  // Nothing moves in this step.
  virtual bool Holds() const { return false; }
  // Chooses the next step's phase step and amplitude from the motor's state.
  virtual void NextStep(const FPScontroller& motor, Speeds speeds) = 0;
  void Use(float speed, float amplitudeFactor) {
    bobbingSpeed = speed;
    BobbingAmount = bobbingAmount * amplitudeFactor;
  }
  static constexpr float kStillAmplitude = 0.3f;
};

template <class T>
void FigureEightBob::DescribeBob(platform::TypeInfo<T>& t) {
  t.field("walkBobbingSpeed", &FigureEightBob::walkBobbingSpeed)
      .field("runBobbingSpeed", &FigureEightBob::runBobbingSpeed)
      .field("idleBobbingSpeed", &FigureEightBob::idleBobbingSpeed)
      .field("bobbingAmount", &FigureEightBob::bobbingAmount)
      .field("smooth", &FigureEightBob::smooth);
}

}  // namespace game
