/*
 * Groups what the motor needs into one record per concern, which FPScontroller holds by value.
 * Settings and the state of the current motion sit side by side in a record, and Describe
 * registers settings only. The initialisers are therefore the starting state for everything else,
 * and some are chosen so that nothing seems to have happened yet.
 */
#pragma once
// The configuration and motion state records of the first-person motor.

#include <limits>

#include "platform/math.h"
#include "platform/physics/physics_types.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace game {

// The values are written out because the registered names follow the same order; renumbering one
// means changing both.
enum class FPSMovementTransferOnJump { None = 0, InitTransfer = 1, PermaTransfer = 2, PermaLocked = 3 };

class FPScontrollerMovement {
 public:
  float maxForwardSpeed = 10;
  float maxSidewaysSpeed = 10;
  float maxBackwardsSpeed = 10;
  float WalkSpeed = 6;
  // The defaults fall with the posture: 9 running, 6 walking, 3 crouched and 1.5 prone.
  float RunSpeed = 9;
  bool canCrouch = true;
  float CrouchSpeed = 3;
  float crouchHeight = 1.5f;
  float crouchSmooth = 8;
  bool canProne = true;
  float ProneSpeed = 1.5f;
  float proneHeight = 0.7f;
  // Speed factor by the slope angle of the current velocity, in degrees.
  platform::AnimationCurve slopeSpeedMultiplier{{-90, 1}, {0, 1}, {90, 0}};
  float maxGroundAcceleration = 30;
  float maxAirAcceleration = 20;
  float gravity = 10;
  float maxFallSpeed = 20;
  bool enableGravity = true;

  platform::CollisionFlags collisionFlags = platform::CollisionFlags::None;
  platform::vec3 velocity{0};
  platform::vec3 frameVelocity{0};
  platform::vec3 hitPoint{0};
  // Infinity in x lies away from any real contact point, so the start value can't be mistaken for
  // an earlier hit.
  platform::vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0, 0};

  static void Describe(platform::TypeInfo<FPScontrollerMovement>& t);
};

class FPScontrollerJumping {
 public:
  bool enabled = true;
  float baseHeight = 1.0f;
  float extraHeight = 4.1f;
  float perpAmount = 0;
  float steepPerpAmount = 0.5f;
  bool jumping = false;
  bool holdingJumpButton = false;
  float lastStartTime = 0;
  // Far in the past, so no press looks recent at the start: at time 0 the last one is 100 s old,
  // well beyond the 0.2 s a press is kept.
  float lastButtonDownTime = -100;
  platform::vec3 jumpDir{0, 1, 0};

  static void Describe(platform::TypeInfo<FPScontrollerJumping>& t);
};

class FPScontrollerMovingPlatform {
 public:
  bool enabled = true;
  FPSMovementTransferOnJump movementTransfer = FPSMovementTransferOnJump::PermaTransfer;
  platform::Ref<platform::Transform> hitPlatform;
  platform::Ref<platform::Transform> activePlatform;
  platform::vec3 activeLocalPoint{0};
  platform::vec3 activeGlobalPoint{0};
  // Both rotations start as the identity, with w first.
  platform::quat activeLocalRotation{1, 0, 0, 0};
  platform::quat activeGlobalRotation{1, 0, 0, 0};
  // A single 1 fills the diagonal, which makes this the identity matrix.
  glm::mat4 lastMatrix{1};
  platform::vec3 platformVelocity{0};
  bool newPlatform = false;

  static void Describe(platform::TypeInfo<FPScontrollerMovingPlatform>& t);
};

class FPScontrollerSliding {
 public:
  bool enabled = true;
  float slidingSpeed = 15;
  float sidewaysControl = 1;
  float speedControl = 0.4f;

  static void Describe(platform::TypeInfo<FPScontrollerSliding>& t);
};

class FPScontrollerPushing {
 public:
  bool canPush = true;
  float pushPower = 2;

  static void Describe(platform::TypeInfo<FPScontrollerPushing>& t);
};

class FallDamage {
 public:
  float fallLimit = 0.5f;  // seconds
  float fallDamageMultiplier = 5;

  static void Describe(platform::TypeInfo<FallDamage>& t);
};

}  // namespace game
