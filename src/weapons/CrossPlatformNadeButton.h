#pragma once
// The touch grenade button: throws a grenade from the gun in hand, in every mode.

#include "platform/behaviour.h"

namespace game {

class CrossPlatformNadeButton : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<CrossPlatformNadeButton>& t);
  void Throw();
};

}  // namespace game
