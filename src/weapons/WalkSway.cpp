/*
 * Chooses the bob's speed and amplitude from the player's state: prone counts as still even with a
 * running or walking flag set, and running wins over walking.
 */
#include "weapons/WalkSway.h"

#include "platform/field_codec.h"
#include "player/FPScontroller.h"

namespace game {

void WalkSway::Describe(platform::TypeInfo<WalkSway>& t) { DescribeBob(t); }
PLATFORM_COMPONENT(WalkSway);

void WalkSway::NextStep(const FPScontroller& motor, Speeds speeds) {
  if (motor.prone)
    Use(speeds.idle, kStillAmplitude);
  else if (motor.Running)
    Use(speeds.run, 1);
  else if (motor.Walking)
    Use(speeds.walk, 1);
  else
    Use(speeds.idle, kStillAmplitude);
}

}  // namespace game
