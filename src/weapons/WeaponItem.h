#pragma once
// A weapon lying in the map, on its trigger volume; the object is named after the weapon. A player walking
// in is offered it.

#include "platform/behaviour.h"

namespace game {

class WeaponItem : public platform::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
