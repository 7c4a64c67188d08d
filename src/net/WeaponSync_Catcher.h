#pragma once
// Reports every shot of the local first-person weapon to the player's replication, which repeats it on the
// other clients' copies of the character.

#include "platform/behaviour.h"

namespace game {

class PlayerNetworkController;
class WeaponScript;

class WeaponSync_Catcher : public platform::Behaviour {
 public:
  // Taken on creation: a quick knife or grenade fires in its first take-in, before its first frame.
  platform::Ref<WeaponScript> weapScript;  // on the same object
  platform::Ref<platform::GameObject> playerRoot;
  platform::Ref<PlayerNetworkController> pnc;

  static void Describe(platform::TypeInfo<WeaponSync_Catcher>& t);
  void Awake() override;

  // In a room, forwards the shot by the weapon's kind.
  void Fire();

 private:
  bool HasWeaponScript() const;
};

}  // namespace game
