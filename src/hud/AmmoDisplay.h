#pragma once
// The weapon part of the HUD: the ammunition text of the weapon in hand and the grid of weapon slots, which
// is also the touch weapon selector. It carries the player's vehicle mode: while the player drives, the
// vehicles show their own ammunition and this display stands still.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class WeaponManager;
class WeaponScript;

enum class AmmoDisplayMode { Player = 0, Vehicle = 1 };

class AmmoDisplay : public platform::Behaviour {
 public:
  // Every slot's background.
  static constexpr platform::Color kSlotColor{17 / 255.0f, 17 / 255.0f, 17 / 255.0f, 101 / 255.0f};

  platform::Ref<platform::GameObject> weaponsAvailableGrid;
  // One slot: its own image the background, child 0 the weapon icon, child 1 the selection marker.
  platform::Ref<platform::Template> weaponSlotTemplate;
  platform::Ref<platform::ui::Text> ammoText;
  static inline platform::WorldLocal<platform::Ref<AmmoDisplay>> instance;
  AmmoDisplayMode mode = AmmoDisplayMode::Player;
  platform::Ref<platform::GameObject> CurrentVehicle;  // the vehicle the player drives
  platform::Ref<WeaponScript> weaponscript;  // the weapon whose ammunition shows
  platform::Ref<WeaponManager> weaponManager;
  platform::ui::Sprite weaponSelectedSprite;
  platform::ui::Sprite weaponNotSelectedSprite;

  static void Describe(platform::TypeInfo<AmmoDisplay>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Rebuilds the slot grid from the inventory: slot k stands for inventory entry k + 2.
  void SetGuns();
  // Marks slot i as the one in hand and every other as not.
  void SetGunColor(int i);

 private:
  platform::GameObject* Slot(int i) const;
  void Mark(int i, const platform::ui::Sprite& marker) const;
};

}  // namespace game
