#include "platform/vehicles/parked_rest.h"

#include "platform/physics/rigidbody.h"

namespace platform::vehicles {

namespace {

constexpr float kStillSpeed = 0.05f;  // metres per second
constexpr float kStillSpin = 0.05f;   // radians per second
constexpr float kSettleTime = 1;      // seconds: a body still rocking on its springs is not parked yet

}  // namespace

bool ParkedRest::Resting(Rigidbody& body, bool driven, float dt) {
  if (driven) {
    still_ = 0;
    return false;
  }
  if (body.IsSleeping()) return true;
  bool still = math::SqrMagnitude(body.velocity()) < kStillSpeed * kStillSpeed &&
               math::SqrMagnitude(body.angularVelocity()) < kStillSpin * kStillSpin;
  still_ = still ? still_ + dt : 0;
  if (still_ < kSettleTime) return false;
  still_ = 0;
  body.Sleep();
  return body.IsSleeping();
}

}  // namespace platform::vehicles
