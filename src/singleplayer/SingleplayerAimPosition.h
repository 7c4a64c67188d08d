#pragma once
// The aiming position of the weapon on the same object in offline play.

#include "platform/behaviour.h"
#include "platform/math.h"

namespace game {

class SingleplayerAimPosition : public platform::Behaviour {
 public:
  platform::vec3 AimPosition{0};

  static void Describe(platform::TypeInfo<SingleplayerAimPosition>& t);
  void Start() override;
};

}  // namespace game
