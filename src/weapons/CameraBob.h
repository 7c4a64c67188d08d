#pragma once
// The camera's bob while walking; here only the component the vehicle camera switches off while the player
// sits in a vehicle.

#include "platform/behaviour.h"

namespace game {

class CameraBob : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<CameraBob>& t);
};

}  // namespace game
