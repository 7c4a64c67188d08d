#pragma once
// Lets a vehicle nobody drives fall asleep once it has stood still a moment, so that its wheels stop casting
// for the ground step after step. Whatever wakes the body (a vehicle or body that runs into it, a hit, a
// blast, a move) or a driver getting in has the wheels working again from the next step.

namespace platform {

class Rigidbody;

namespace vehicles {

class ParkedRest {
 public:
  // Whether the wheels rest this step; puts the body to sleep once it has stood still long enough.
  bool Resting(Rigidbody& body, bool driven, float dt);

 private:
  float still_ = 0;  // seconds the undriven body has stood still
};

}  // namespace vehicles
}  // namespace platform
