#pragma once
// A kill volume: a player or vehicle that touches it dies. Solid, it meets falling bodies; as a trigger (the
// maps' floor below the world) it meets characters too, whose controllers raise no contact with static
// colliders.

#include "platform/behaviour.h"

namespace game {

class KillPlayerIfTouch : public platform::Behaviour {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Kill(platform::GameObject& other);
};

}  // namespace game
