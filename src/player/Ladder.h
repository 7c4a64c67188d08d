#pragma once
// A ladder's trigger volume: latches the player that touches it.

#include "platform/behaviour.h"

namespace game {

class Ladder : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> ladderBottom;
  platform::Ref<platform::GameObject> ladderTop;
  platform::vec3 climbDirection{0};

  static void Describe(platform::TypeInfo<Ladder>& t);

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
  platform::vec3 ClimbDirection() const { return climbDirection; }
};

}  // namespace game
