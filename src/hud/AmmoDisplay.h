#pragma once
// The weapon part of the HUD: the ammunition text and the grid of weapon slots, and whether the player drives.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class WeaponManager;

enum class AmmoDisplayMode { Player = 0, Vehicle = 1 };

class AmmoDisplay : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<AmmoDisplay>> instance;

  AmmoDisplayMode mode = AmmoDisplayMode::Player;  // Vehicle while the local player drives
  platform::Ref<platform::GameObject> CurrentVehicle;
  platform::Ref<WeaponManager> weaponManager;  // the inventory under the same root

  static void Describe(platform::TypeInfo<AmmoDisplay>& t);
  void Awake() override;

  // Rebuilds the slot grid from the inventory.
  void SetGuns();
  // Marks slot i (inventory entry i + 2) as the one in hand.
  void SetGunColor(int i);
};

}  // namespace game
