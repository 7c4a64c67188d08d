#pragma once
// The account level an object asks for (a loadout slot, a buy station, a
// vehicle); those who look at the object judge it.

#include "platform/behaviour.h"

namespace game {

class LevelRequirement : public platform::Behaviour {
 public:
  int Level = 0;

  static void Describe(platform::TypeInfo<LevelRequirement>& t);
};

}  // namespace game
