#pragma once
// Climbs the ladder the player is latched to: along it with the forward axis (down when looking
// down), sideways with the side axis; Space or losing contact lets go.

#include "platform/behaviour.h"
#include "platform/physics/character_controller.h"
#include "player/Ladder.h"

namespace game {

class LadderPlayer : public platform::Behaviour {
 public:
  float climbSpeed = 6;
  float climbDownThreshold = -0.4f;
  platform::vec3 climbDirection{0};
  platform::vec3 lateralMove{0};
  platform::vec3 ladderMovement{0};
  platform::Ref<Ladder> currentLadder;
  bool latchedToLadder = false;
  bool inLandingPad = false;
  platform::Ref<platform::GameObject> mainCamera;
  platform::Ref<platform::CharacterController> controller;
  bool trigger = false;

  static void Describe(platform::TypeInfo<LadderPlayer>& t);

  void Start() override;
  void FixedUpdate() override;
  void LatchLadder(Ladder& ladder);
  void UnlatchLadder();

 private:
  // Lets go when nothing solid is within one radius ahead of the capsule.
  void CheckContact();
};

}  // namespace game
