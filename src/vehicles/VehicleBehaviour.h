#pragma once
// A drivable car or tank; here the side it belongs to.

#include <string>

#include "platform/behaviour.h"

namespace game {

class VehicleBehaviour : public platform::Behaviour {
 public:
  std::string teamName;  // the "TeamName" of the side that spawned it
  bool IsBeingDriven = false;

  static void Describe(platform::TypeInfo<VehicleBehaviour>& t);
};

}  // namespace game
