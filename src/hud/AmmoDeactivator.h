#pragma once
// Hides the grenade in the hand once none are left.

#include <vector>

#include "platform/behaviour.h"

namespace game {

class WeaponScript;

class AmmoDeactivator : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> objectsToDeactivate;
  platform::Ref<WeaponScript> weapScript;

  static void Describe(platform::TypeInfo<AmmoDeactivator>& t);
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
