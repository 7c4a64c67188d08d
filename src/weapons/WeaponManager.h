#pragma once
// The local player's weapon inventory: one first-person weapon per loadout
// entry (0 the knife, 1 the hand grenade, 2 and up the guns), exactly one of
// them in hand, switched with a put-away, a pause and a take-in.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"
#include "weapons/WeaponScript.h"

namespace game {

class Weapon;

class WeaponManager : public platform::Behaviour {
 public:
  static constexpr int kKnife = 0;
  static constexpr int kGrenade = 1;
  static constexpr int kFirstGun = 2;
  static constexpr int kLastTouchSlot = 7;
  static constexpr float kQuickUseTime = 1.5f;  // a quick knife or grenade blocks the gun this long
  static constexpr float kGrenadeReturnDelay = 0.4f;
  static constexpr const char* kThrowNade = "ThrowNade";  // third-person hand actions
  static constexpr const char* kKnifeHit = "KnifeHit";

  bool UsingKnifeOrNade = false;
  static inline platform::WorldLocal<platform::Ref<WeaponManager>> instance;
  float throwNadeSpeed = 1;
  float fireKnifeSpeed = 1;
  float SwitchTime = 0.5f;
  platform::Ref<WeaponScript> SelectedWeapon;
  int index = 3;
  platform::Ref<platform::AudioClip> takeInAudio;
  std::vector<platform::Ref<WeaponScript>> allWeapons;
  std::vector<platform::Ref<WeaponScript>> availableWeapons;
  bool canSwitch = false;
  bool Initialized = false;
  bool inVehicle = false;

  static void Describe(platform::TypeInfo<WeaponManager>& t);
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Puts `current` away and takes `next` in after SwitchTime; either may be none.
  platform::Routine SwitchWeapons(platform::Ref<WeaponScript> current, platform::Ref<WeaponScript> next);
  void TakeFirstWeapon(platform::Ref<WeaponScript> next);
  void TouchSwitchWeapon(int id);
  void HideAllWeapons();
  // Rebuilds the guns from the loadout (a gun-game step, a loadout change in a match).
  void ReInit();
  bool autoFire() const;
  void autoFire(bool value);

  // Interrupts the gun for a quick stab (entry 0) or throw (entry 1).
  void StartQuickUse(int entry);
  // Routines that outlive the knife's or grenade's put-away.
  platform::Routine WaitForNade();
  platform::Routine WaitForKnifeFire();
  platform::Routine WaitForNadeFire();

 private:
  void Switch(const platform::Ref<WeaponScript>& current, const platform::Ref<WeaponScript>& next);
  void Select(int position);
  platform::Ref<WeaponScript> Entry(int position) const;
  platform::Ref<WeaponScript> Create(const Weapon& entry);
  void CollectAndPutAway();
  void DestroyChildren();
  void ShowGrenadeCount();
  void PlayTakeIn();
  void NextGun();
  void PreviousGun();
  bool OfflineOrSurvival() const;
  platform::Routine EndQuickUse();
  platform::Routine ClearHandsAnimation(const char* action);
  void ClearHands();

  bool interrupted_ = false;  // deactivated in the middle of a switch or a quick use
};

}  // namespace game
