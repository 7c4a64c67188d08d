#pragma once
// A drivable car or tank; here the side it belongs to and how close enemies come to attack it.

#include <string>

#include "platform/behaviour.h"

namespace game {

class VehicleBehaviour : public platform::Behaviour {
 public:
  std::string teamName;  // the "TeamName" of the side that spawned it
  bool IsBeingDriven = false;
  float navStoppingDist = 5;      // where melee enemies stop to strike it
  float gunNavStoppingDist = 40;  // where armed enemies stop to fire at it

  static void Describe(platform::TypeInfo<VehicleBehaviour>& t);
};

}  // namespace game
