#pragma once
// The first-person motor: turns the move, jump, run, crouch and prone inputs into motion of the
// player's capsule controller, with postures, jumps, sliding, moving platforms, pushing and fall damage.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/repeated_cast.h"
#include "player/FPScontrollerRecords.h"
#include "player/PlayerDamage.h"

namespace game {

class FPScontroller : public platform::Behaviour {
 public:
  std::vector<std::string> tagsToShoot;
  bool canControl = true;
  platform::Ref<platform::GameObject> lookObj;
  bool usePhysicsStep = false;
  bool Running = false;
  bool Walking = false;
  bool canRun = false;
  platform::Ref<platform::GameObject> mainCamera;
  bool onLadder = false;
  platform::vec3 inputMoveDirection{0};
  bool inputJump = false;
  bool inputRun = false;
  bool inputCrouch = false;
  bool inputProne = false;
  FPScontrollerMovement movement;
  bool crouch = false;
  float standartHeight = 0;
  float centerY = 0;
  bool canStand = false;
  bool canStandCrouch = true;
  bool prone = false;
  FPScontrollerJumping jumping;
  FPScontrollerMovingPlatform movingPlatform;
  FPScontrollerSliding sliding;
  FPScontrollerPushing pushing;
  FallDamage fallDamage;
  bool grounded = true;
  platform::vec3 groundNormal{0};
  platform::vec3 lastGroundNormal{0};
  platform::Ref<platform::Transform> tr;
  platform::Ref<platform::CharacterController> controller;
  platform::Ref<PlayerDamage> pd;
  float playerYSpeed = 0;
  float previousPositionY = 0;
  bool previousGrounded = false;
  float timeInAir = 0;

  static void Describe(platform::TypeInfo<FPScontroller>& t);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const platform::ControllerColliderHit& hit) override;

  void OnRunning();
  void OffRunning();
  void Crouch();
  void Prone();
  void OnLadder();
  void OffLadder();
  // The ladder sends its last climb with the message; the motor has no use for it.
  void OffLadder(platform::vec3 ladderMovement);
  void SetControllable(bool controllable) { canControl = controllable; }
  void SetVelocity(platform::vec3 velocity);
  bool IsJumping() const { return jumping.jumping; }
  bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
  bool IsTouchingCeiling() const { return platform::Has(movement.collisionFlags, platform::CollisionFlags::Above); }
  bool IsGrounded() const { return grounded; }
  platform::vec3 GetDirection() const { return inputMoveDirection; }
  bool TooSteep() const;
  float GetMaxAcceleration(bool isGrounded) const;
  float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
  float MaxSpeedInDirection(platform::vec3 desiredMovementDirection) const;
  platform::vec3 GetDesiredHorizontalVelocity() const;
  platform::vec3 AdjustGroundVelocityToNormal(platform::vec3 hVelocity, platform::vec3 normal) const;
  bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
  bool MoveWithPlatform() const;
  void SubtractNewPlatformVelocity();
  platform::vec3 ApplyInputVelocityChange(platform::vec3 velocity);
  platform::vec3 ApplyGravityAndJumping(platform::vec3 velocity);
  void UpdateFunction();

 private:
  platform::Routine StartUp();
  // One step of the smooth height change towards a posture.
  void SmoothTowards(float height, float centreHeight, float cameraHeight);
  // Whether a sphere of the capsule's radius meets something straight above the body within `distance`;
  // each height has its own cast, asked every frame.
  bool SomethingAbove(platform::RepeatedSphereCast& cast, float distance);

  float landingSpeed_ = 0;
  bool jumpHeld_ = false;     // the jump input at the previous motion step
  bool jumpPressed_ = false;  // the jump input went down at this motion step
  float takeOffHeight_ = 0;   // where the current jump left the ground
  platform::RepeatedSphereCast roomToStand_, roomToCrouch_;
};

}  // namespace game
