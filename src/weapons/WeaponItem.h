#pragma once
// A weapon lying in the map, on its trigger volume; the object is named after the weapon. A player walking
// in is offered it.
//
// In a room the weapon is one for all players: a pick is a claim sent through the server to everyone, the
// first claim to arrive takes it away on every client (and for players who join later), and only the
// claimer's own client hands the weapon or its ammunition to its player. Offline a claim is granted at once.
// A gun thrown out in a room flies with its thrower's push on every client, and lies where it came to rest on
// the thrower's client.

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace platform::net {
class NetworkView;
}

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
  // Pushes the weapon away, on every client of a room.
  void Throw(platform::vec3 push);

  void FixedUpdate() override;

 private:
  // The rest must hold this long before the thrower's client tells it.
  static constexpr float kRestSeconds = 0.5f;

  void WeaponTaken(const platform::CallInfo& info);
  void Take(bool mine);
  void WeaponThrown(platform::vec3 push);
  void WeaponAtRest(platform::vec3 position, platform::quat rotation);
  platform::net::NetworkView* SharedView() const;

  platform::Ref<WeaponPickUp> claimant_;  // this client's picker, while its claim travels
  bool flying_ = false;  // thrown from this client and not yet told at rest
  float stillFor_ = 0;
};

}  // namespace game
