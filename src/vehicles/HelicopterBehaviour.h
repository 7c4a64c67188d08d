#pragma once
// The drivable helicopter; here the side it belongs to.

#include <string>

#include "platform/behaviour.h"

namespace game {

class HelicopterBehaviour : public platform::Behaviour {
 public:
  std::string teamName;  // the "TeamName" of the side that spawned it
  bool IsBeingDriven = false;

  static void Describe(platform::TypeInfo<HelicopterBehaviour>& t);
};

}  // namespace game
