#pragma once
// The weapon part of the HUD: the ammunition text and the grid of weapon slots.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class AmmoDisplay : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<AmmoDisplay>> instance;

  static void Describe(platform::TypeInfo<AmmoDisplay>& t);
  void Awake() override;

  // Rebuilds the slot grid from the inventory.
  void SetGuns();
  // Marks slot i (inventory entry i + 2) as the one in hand.
  void SetGunColor(int i);
};

}  // namespace game
