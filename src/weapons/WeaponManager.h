#pragma once
// The local player's weapon inventory; here only what the player's input, look and helpers read.

#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"
#include "weapons/WeaponScript.h"

namespace game {

class WeaponManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WeaponManager>> instance;

  bool UsingKnifeOrNade = false;
  platform::Ref<WeaponScript> SelectedWeapon;
  std::vector<platform::Ref<WeaponScript>> allWeapons;
  bool canSwitch = false;

  static void Describe(platform::TypeInfo<WeaponManager>& t);
  void Start() override;
};

}  // namespace game
