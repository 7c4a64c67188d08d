/*
 * Supplies what the shared figure-of-eight movement leaves open: when to hold still, and how fast
 * and wide the next step is.
 */
#include "weapons/CameraBob.h"

#include "platform/field_codec.h"
#include "player/FPScontroller.h"

namespace game {

void CameraBob::Describe(platform::TypeInfo<CameraBob>& t) { DescribeBob(t); }
PLATFORM_COMPONENT(CameraBob);

bool CameraBob::Holds() const { return motor->prone; }

// Running is tested first, so it wins if both flags are set.
void CameraBob::NextStep(const FPScontroller& motor, Speeds speeds) {
  if (motor.Running)
    Use(speeds.run, 1);
  else if (motor.Walking)
    Use(speeds.walk, 1);
  else
    Use(speeds.idle, kStillAmplitude);
}

}  // namespace game
