#pragma once
// Taking weapons that lie in the map: walking into one offers it, F takes it in place of the gun in hand
// (thrown out as a ground weapon) or beside it, and walking over a weapon already carried takes its
// ammunition. Short messages list what was picked and a hint says what can be.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class WeaponManager;
class WeaponScript;

enum class PickUpStyle { Replace = 0, Add = 1 };

class WeaponPickUp : public platform::Behaviour {
 public:
  static constexpr float kHintOpacity = 0.9f;
  static constexpr float kMessageOpacity = 0.6f;

  platform::gui::GUISkin guiStyle;
  PickUpStyle pickUpStyle = PickUpStyle::Replace;
  int pickAmmoMultiply = 1;  // magazines (launcher: grenades) an ammunition pick-up adds
  int reserveAmmoLimit = 3;  // ammunition is taken only while the reserve holds fewer magazines
  float throwForce = 500;
  platform::Ref<platform::GameObject> spawnObject;  // where the replaced weapon is thrown out, along its down axis
  platform::Ref<WeaponManager> weapManager;
  int actionsToDisplay = 5;
  float messageTimeOut = 5;
  std::vector<platform::Ref<platform::Template>> weapons;  // ground weapons, named like the weapons in hand
  std::vector<platform::Ref<WeaponScript>> playerWeapons;  // the whole weapon set, fixed at start
  std::vector<std::string> actionsList;
  std::vector<float> timer;
  std::string weapName;
  platform::Ref<platform::Template> weaponToThrow;
  platform::Ref<WeaponScript> newWeapon;
  platform::Ref<platform::GameObject> WeaponToPick;
  float color = 0;  // the hint's opacity
  std::string text;

  static void Describe(platform::TypeInfo<WeaponPickUp>& t);
  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Offers a ground weapon, or claims its ammunition when the weapon is carried.
  void AssignWeapon(platform::GameObject& weapon);
  // The claimed ground weapon is this player's: takes its ammunition, or the weapon.
  void Granted(platform::GameObject& item);

 private:
  platform::Ref<WeaponScript> Matching(const platform::GameObject& item) const;
  bool Carried(const platform::Ref<WeaponScript>& weapon) const;
  bool AmmoShort(const WeaponScript& weapon) const;
  bool TakeAmmo(WeaponScript& weapon);
  platform::Ref<platform::Template> GroundVersionOfWeaponInHand() const;
  void Claim(platform::GameObject& item);
  void Pick();
  void TakeIn(const platform::Ref<WeaponScript>& weapon);
  void ThrowOut(const platform::Template& ground);
  void AddMessage(std::string message);
  void AgeMessages();
};

}  // namespace game
