#pragma once
// One first-person weapon; here only what the player's input, look and helpers read and write.

#include "platform/behaviour.h"
#include "weapons/SniperAnimation.h"
#include "weapons/WeaponAnimation.h"

namespace game {

class GrenadeLauncher {
 public:
  int ammoCount = 1;
  static void Describe(platform::TypeInfo<GrenadeLauncher>& t);
};

class WeaponScript : public platform::Behaviour {
 public:
  bool aimed = false;
  bool fire = false;
  bool isReload = false;
  bool canFire = false;
  GrenadeLauncher grenadeLauncher;
  platform::Ref<WeaponAnimation> weaponAnimation;
  platform::Ref<SniperAnimation> sniperAnimation;

  static void Describe(platform::TypeInfo<WeaponScript>& t);
};

}  // namespace game
