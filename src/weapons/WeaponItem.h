#pragma once
// A weapon lying in the map, on its trigger volume; the object is named after the weapon. A player walking
// in is offered it.
//
// In a room the weapon is one for all players: a pick is a claim sent through the server to everyone, the
// first claim to arrive takes it away on every client (and for players who join later), and only the
// claimer's own client hands the weapon or its ammunition to its player. Offline a claim is granted at once.

#include "platform/behaviour.h"
#include "platform/type_registry.h"

namespace game {

class WeaponPickUp;

class WeaponItem : public platform::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";

  bool taken = false;  // claimed by a player: gone, whatever claims follow

  static void Describe(platform::TypeInfo<WeaponItem>& t);
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // Claims the weapon for the picker, who gets it through WeaponPickUp::Granted, now or once the room agrees.
  void Claim(WeaponPickUp& picker);

 private:
  void WeaponTaken(const platform::CallInfo& info);
  void Take(bool mine);

  platform::Ref<WeaponPickUp> claimant_;  // this client's picker, while its claim travels
};

}  // namespace game
