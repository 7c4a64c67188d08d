/*
 * Moves the player's character controller from the input fields and keeps its posture, jump,
 * platform and fall state. UpdateFunction is one motion step, run from FixedUpdate or from Update
 * as usePhysicsStep says: it builds a velocity, carries the body with its platform, moves it, and
 * derives the real velocity from the distance covered. Ground contact comes from
 * OnControllerColliderHit, which fills in the normal and the platform that the step clears before
 * moving. Update handles running, crouch and prone, while FixedUpdate measures platform speed and
 * falls.
 */
#include "player/FPScontroller.h"

#include <algorithm>
#include <cmath>

#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace game {

using platform::vec3;
namespace math = platform::math;

namespace {

constexpr vec3 kUp{0, 1, 0};

bool Shown(const platform::Ref<platform::GameObject>& menu) { return menu && menu->activeInHierarchy(); }

}  // namespace

void FPScontroller::Describe(platform::TypeInfo<FPScontroller>& t) {
  // The casts pick one of the two OffLadder overloads, whose bare name would be ambiguous, so the
  // message works with or without a vector.
  t.field("tagsToShoot", &FPScontroller::tagsToShoot)
      .field("canControl", &FPScontroller::canControl)
      .field("lookObj", &FPScontroller::lookObj)
      .field("usePhysicsStep", &FPScontroller::usePhysicsStep)
      .field("movement", &FPScontroller::movement)
      .field("jumping", &FPScontroller::jumping)
      .field("movingPlatform", &FPScontroller::movingPlatform)
      .field("sliding", &FPScontroller::sliding)
      .field("pushing", &FPScontroller::pushing)
      .field("fallDamage", &FPScontroller::fallDamage)
      .message("OnLadder", &FPScontroller::OnLadder)
      .message("OffLadder", static_cast<void (FPScontroller::*)()>(&FPScontroller::OffLadder))
      .message("OffLadder", static_cast<void (FPScontroller::*)(vec3)>(&FPScontroller::OffLadder));
}
PLATFORM_COMPONENT(FPScontroller);

void FPScontroller::Awake() {
  controller = GetComponent<platform::CharacterController>();
  if (!controller) {
    world().log().Error("FPScontroller on '" + name() + "' has no CharacterController");
    return;
  }
  // The standing size is remembered because crouch and prone shrink the controller itself; Update
  // grows it back to these values.
  standartHeight = controller->height;
  centerY = controller->center->y;
  tr = platform::Ref<platform::Transform>(transform());
  mainCamera = world().FindWithTag("MainCamera");
  canRun = true;
  canStand = true;
  StartRoutine(StartUp());
  pd = GetComponent<PlayerDamage>();
}

// A player set up without prone has it switched on for the first 0.2 seconds only; one set up with
// it is left alone.
platform::Routine FPScontroller::StartUp() {
  if (movement.canProne) co_return;
  movement.canProne = true;
  co_await platform::WaitForSeconds(0.2f);
  movement.canProne = false;
}

void FPScontroller::Update() {
  if (!controller) return;
  // An open buy menu freezes running and posture. Motion stepped from FixedUpdate goes on, as that
  // path has no such test.
  if (auto& menu = RoomMultiplayerMenu::instance.get(); menu && (Shown(menu->buyMenu) || Shown(menu->buyGunMenu)))
    return;
  if (!usePhysicsStep) UpdateFunction();

  if (world().input().GetAxis("Vertical") > 0.1f && inputRun && canRun && !onLadder) {
    if (!Walking)
      OffRunning();
    else if (canStand && canStandCrouch)
      OnRunning();
  } else {
    OffRunning();
  }

  // Uses the velocity achieved and not the keys, so a body pressed against a wall does not count
  // as walking. The running test above sees the value from the previous Update.
  Walking = std::abs(movement.velocity.x) > 0.01f || std::abs(movement.velocity.z) > 0.01f;
  if (!canControl) return;

  if (movement.canCrouch && !onLadder) Crouch();
  if (movement.canProne && !onLadder) Prone();

  if (onLadder) {
    grounded = false;
    crouch = false;
    prone = false;
  } else if (crouch || prone) {
    return;
  }
  // SmoothTowards closes in on its target without quite reaching it, so a margin of 0.01 ends the
  // growth.
  if (controller->height < standartHeight - 0.01f) SmoothTowards(standartHeight, centerY, standartHeight);
}

void FPScontroller::SmoothTowards(float height, float centreHeight, float cameraHeight) {
  // Each call covers this share of the remaining distance. With a frame of 0.02 and crouchSmooth
  // of 0.1 the share is 0.2, so going from 2 to 1 gives 1.8, then 1.64. The clamp stops a long
  // frame from overshooting.
  float t = math::Clamp01(world().time().deltaTime() / movement.crouchSmooth);
  controller->height = controller->height + (height - controller->height) * t;
  platform::vec3 centre = controller->center;
  centre.y += (centreHeight - centre.y) * t;
  controller->center = centre;
  if (lookObj) {
    vec3 local = lookObj->transform().localPosition();
    local.y += (cameraHeight - local.y) * t;
    lookObj->transform().SetLocalPosition(local);
  }
}

void FPScontroller::OnRunning() {
  Running = true;
  movement.maxForwardSpeed = movement.RunSpeed;
  movement.maxSidewaysSpeed = movement.RunSpeed;
  jumping.extraHeight = jumping.baseHeight + 0.15f;
}

void FPScontroller::OffRunning() {
  Running = false;
  // Crouch and Prone set their own speed limits, which the walking speeds below would overwrite on
  // every Update.
  if (crouch || prone) return;
  movement.maxForwardSpeed = movement.WalkSpeed;
  movement.maxSidewaysSpeed = movement.WalkSpeed;
  movement.maxBackwardsSpeed = movement.WalkSpeed / 2;
  jumping.extraHeight = jumping.baseHeight;
}

// Sweeps a sphere as wide as the body upwards from its position. The standing and crouching tests
// each pass their own cast object.
bool FPScontroller::SomethingAbove(platform::RepeatedSphereCast& cast, float distance) {
  return cast.Hits(world().system<platform::PhysicsWorld>(), tr->position(), controller->radius, tr->up(), distance);
}

// The toggle relies on canStand as the previous Update left it: under a low ceiling a crouched
// body ignores the key. canStandCrouch records whether there is full standing height, which
// OnRunning's caller and Prone also consult.
void FPScontroller::Crouch() {
  if (inputCrouch && !Running && !onLadder && canStand) {
    prone = false;
    crouch = !crouch;
  }
  if (SomethingAbove(roomToStand_, standartHeight)) {
    if (crouch) canStand = false;
    canStandCrouch = false;
  } else {
    // Jumping or running ends the crouch only in this branch, where there is room to stand.
    if (inputJump && crouch) crouch = false;
    if (Running) crouch = false;
    canStandCrouch = true;
    if (crouch) canStand = true;
  }
  // The speed limits are written only while the height is still changing. They last afterwards
  // because OffRunning leaves a crouched body's limits alone.
  if (crouch && !prone && std::abs(controller->height - movement.crouchHeight) > 0.01f) {
    SmoothTowards(movement.crouchHeight, movement.crouchHeight / 2, movement.crouchHeight);
    movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.maxBackwardsSpeed = movement.CrouchSpeed;
  }
}

void FPScontroller::Prone() {
  if (inputProne && !Running && !onLadder && (canStand || crouch)) {
    crouch = false;
    prone = !prone;
    // Leaving prone under a ceiling too low for standing ends in a crouch, not upright; the jump
    // and running cases below follow the same rule.
    if (prone)
      canStandCrouch = true;
    else if (!canStandCrouch)
      crouch = true;
  }
  if (inputJump && prone && canStand) {
    prone = false;
    if (!canStandCrouch) crouch = true;
  }
  if (prone || Running) {
    // Only crouching height is tested here, since a crouch is the least the body must be able to
    // rise to.
    if (SomethingAbove(roomToCrouch_, movement.crouchHeight * 0.9f)) {
      if (prone) canStand = false;
    } else if (Running && prone) {
      prone = false;
      if (!canStandCrouch) crouch = true;
      return;
    } else if (prone) {
      canStand = true;
    }
  }
  if (prone && !crouch && controller->height > movement.proneHeight + 0.01f) {
    SmoothTowards(movement.proneHeight, movement.proneHeight / 2, movement.proneHeight);
    movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.maxBackwardsSpeed = movement.ProneSpeed;
  }
}

void FPScontroller::FixedUpdate() {
  if (!controller) return;
  float dt = world().time().deltaTime();
  if (movingPlatform.enabled && movingPlatform.activePlatform) {
    const glm::mat4& now = movingPlatform.activePlatform->localToWorldMatrix();
    // The same local point is put through the platform's old and new matrices, and the difference
    // over time is its speed: 0.1 in 0.02 seconds gives 5. A platform just stepped on is skipped
    // for one step, until a matrix from an earlier step exists.
    if (!movingPlatform.newPlatform) {
      vec3 p = movingPlatform.activeLocalPoint;
      vec3 moved = vec3(now * glm::vec4(p, 1)) - vec3(movingPlatform.lastMatrix * glm::vec4(p, 1));
      movingPlatform.platformVelocity = moved / dt;
    }
    movingPlatform.lastMatrix = now;
    movingPlatform.newPlatform = false;
  } else {
    movingPlatform.platformVelocity = vec3(0);
  }

  if (usePhysicsStep) UpdateFunction();

  float y = tr->position().y;
  // Positive while falling: a drop from 5 to 4.8 in 0.02 seconds gives 10.
  playerYSpeed = (previousPositionY - y) / dt;
  // A jump falling back to where it left the ground is no fall: only the drop below that counts.
  bool aboveTakeOff = jumping.jumping && y >= takeOffHeight_;
  if (!grounded && playerYSpeed > 0 && !aboveTakeOff) timeInAir += dt;
  if (onLadder) timeInAir = 0;
  previousPositionY = y;

  if (!pd) return;
  // True only on the step that lands, so damage is applied once. The fall must have lasted longer
  // than fallLimit; its size comes from the landing speed, so 12 with a multiplier of 2 gives 24.
  if (grounded != previousGrounded && grounded) {
    if (timeInAir > fallDamage.fallLimit) pd->ApplyFallDamage(fallDamage.fallDamageMultiplier * landingSpeed_);
    timeInAir = 0;
  }
  previousGrounded = grounded;
}

void FPScontroller::UpdateFunction() {
  float dt = world().time().deltaTime();
  // Only a fresh press starts a jump; holding the key stretches the jump it started, and the press that
  // stands the body up from a crouch or prone (below) starts none.
  jumpPressed_ = inputJump && !jumpHeld_;
  jumpHeld_ = inputJump;
  vec3 velocity = ApplyInputVelocityChange(movement.velocity);
  if (movement.enableGravity) {
    // Ends the whole step, the move included, while the key is down in a low posture. jumpHeld_ is
    // already set, so once the posture clears, the same press is not taken for a new jump.
    if ((crouch || prone) && inputJump) return;
    velocity = ApplyGravityAndJumping(velocity);
  }

  if (MoveWithPlatform()) {
    platform::Transform& platform = *movingPlatform.activePlatform;
    // The stored local point shows where the platform has carried the body since the last step. Of
    // the platform's rotation only the yaw is passed on, which keeps the body upright.
    vec3 moveDistance = platform.TransformPoint(movingPlatform.activeLocalPoint) - movingPlatform.activeGlobalPoint;
    if (math::SqrMagnitude(moveDistance) >= 1e-10f) controller->Move(moveDistance);
    platform::quat newGlobalRotation = platform.rotation() * movingPlatform.activeLocalRotation;
    platform::quat rotationDiff = newGlobalRotation * math::Inverse(movingPlatform.activeGlobalRotation);
    float yaw = math::EulerAngles(rotationDiff).y;
    if (yaw != 0) tr->Rotate(vec3(0, yaw, 0));
  }

  vec3 lastPosition = tr->position();
  vec3 offset = velocity * dt;
  // Presses a grounded body down so that it follows steps and downhill slopes instead of flying
  // off them. With a step offset of 0.3 and 0.1 of sideways travel, the push is 0.3.
  float pushDownOffset = std::max(controller->stepOffset, math::Magnitude(vec3(offset.x, 0, offset.z)));
  if (grounded) offset -= pushDownOffset * kUp;

  // Both must be cleared before the move, as the collision callback keeps the most upward normal
  // it meets; a leftover one would pass for ground.
  movingPlatform.hitPlatform = nullptr;
  groundNormal = vec3(0);
  if (controller->enabled()) movement.collisionFlags = controller->Move(offset);
  movement.lastHitPoint = movement.hitPoint;
  lastGroundNormal = groundNormal;

  // Any ground collider counts as a platform, still or moving. The flag tells FixedUpdate that
  // this one has no measured speed yet.
  if (movingPlatform.enabled && movingPlatform.activePlatform != movingPlatform.hitPlatform &&
      movingPlatform.hitPlatform) {
    movingPlatform.activePlatform = movingPlatform.hitPlatform;
    movingPlatform.lastMatrix = movingPlatform.hitPlatform->localToWorldMatrix();
    movingPlatform.newPlatform = true;
  }

  // The velocity the body really had, never faster sideways than the one it was given.
  vec3 oldHVelocity(velocity.x, 0, velocity.z);
  movement.velocity = (tr->position() - lastPosition) / dt;
  vec3 newHVelocity(movement.velocity.x, 0, movement.velocity.z);
  // Avoids dividing by zero below, and drops any sideways drift the collision caused.
  if (oldHVelocity == vec3(0)) {
    movement.velocity = vec3(0, movement.velocity.y, 0);
  } else {
    // The share of the requested velocity that was achieved: asked for (4, 0, 0) and moved at (1,
    // 0, 2), it is 4/16, so (1, 0, 0) is kept.
    float projected = glm::dot(newHVelocity, oldHVelocity) / math::SqrMagnitude(oldHVelocity);
    movement.velocity = oldHVelocity * math::Clamp01(projected) + movement.velocity.y * kUp;
  }
  // Falling faster than asked comes from the downward push and is undone, or it would build up as
  // falling speed. Rising slower than asked means something overhead, which ends the held jump.
  if (movement.velocity.y < velocity.y - 0.001f) {
    if (movement.velocity.y < 0)
      movement.velocity.y = velocity.y;
    else
      jumping.holdingJumpButton = false;
  }

  if (grounded && !IsGroundedTest()) {
    grounded = false;
    if (movingPlatform.enabled && (movingPlatform.movementTransfer == FPSMovementTransferOnJump::InitTransfer ||
                                   movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer)) {
      movement.frameVelocity = movingPlatform.platformVelocity;
      movement.velocity += movingPlatform.platformVelocity;
    }
    gameObject().SendMessage("OnFall");
    // Nothing was underfoot, so the downward push is given back. A jump does not come here,
    // because it has already cleared grounded.
    tr->SetPosition(tr->position() + pushDownOffset * kUp);
  } else if (!grounded && IsGroundedTest()) {
    // The speed the ground stopped, not the part of it this step still moved: never below zero.
    landingSpeed_ = std::max(0.0f, -velocity.y);
    grounded = true;
    jumping.jumping = false;
    SubtractNewPlatformVelocity();
    gameObject().SendMessage("OnLand");
  }

  if (MoveWithPlatform()) {
    platform::Transform& platform = *movingPlatform.activePlatform;
    // The centre of the capsule's lower sphere: with centre 1, height 2 and radius 0.4 it lies 0.4
    // above the body's origin. It is stored in the platform's space for the next step to compare.
    movingPlatform.activeGlobalPoint =
        tr->position() + kUp * (controller->center->y - controller->height / 2 + controller->radius);
    movingPlatform.activeLocalPoint = platform.InverseTransformPoint(movingPlatform.activeGlobalPoint);
    movingPlatform.activeGlobalRotation = tr->rotation();
    movingPlatform.activeLocalRotation = math::Inverse(platform.rotation()) * tr->rotation();
  }
}

vec3 FPScontroller::ApplyInputVelocityChange(vec3 velocity) {
  if (!canControl) inputMoveDirection = vec3(0);
  vec3 desiredVelocity;
  if (grounded && TooSteep()) {
    // The level part of the ground normal points downhill. Input along it is scaled by
    // speedControl: pushing straight uphill at 0.4 leaves 0.6 of the sliding speed.
    vec3 d = math::Normalize(vec3(groundNormal.x, 0, groundNormal.z));
    vec3 p = math::Project(inputMoveDirection, d);
    desiredVelocity = d + p * sliding.speedControl + (inputMoveDirection - p) * sliding.sidewaysControl;
    desiredVelocity *= sliding.slidingSpeed;
  } else {
    desiredVelocity = GetDesiredHorizontalVelocity();
  }
  if (movingPlatform.enabled && movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer) {
    desiredVelocity += movement.frameVelocity;
    desiredVelocity.y = 0;
  }
  // In the air y is zeroed so that the acceleration limit applies to level motion only;
  // ApplyGravityAndJumping takes the vertical speed back from movement.velocity.
  if (grounded)
    desiredVelocity = AdjustGroundVelocityToNormal(desiredVelocity, groundNormal);
  else
    velocity.y = 0;

  // The most the velocity may change in one step: an acceleration of 20 over 0.02 seconds allows
  // 0.4.
  float maxVelocityChange = GetMaxAcceleration(grounded) * world().time().deltaTime();
  vec3 velocityChange = math::ClampMagnitude(desiredVelocity - velocity, maxVelocityChange);
  if (grounded || canControl) velocity += velocityChange;
  if (grounded) velocity.y = std::min(velocity.y, 0.0f);
  return velocity;
}

vec3 FPScontroller::ApplyGravityAndJumping(vec3 velocity) {
  float now = world().time().time();
  float dt = world().time().deltaTime();
  if (!inputJump || !canControl) {
    jumping.holdingJumpButton = false;
    // A time far in the past stands for no pending press, so it fails the 0.2 second test below.
    jumping.lastButtonDownTime = -100;
  }
  // A press made just before landing still jumps if the ground comes within 0.2 seconds and the
  // key stays down.
  if (jumpPressed_ && canControl) jumping.lastButtonDownTime = now;

  if (grounded) {
    // On the ground only one step's gravity is added to the ground velocity, so falling speed does
    // not pile up while standing.
    velocity.y = std::min(0.0f, velocity.y) - movement.gravity * dt;
  } else {
    velocity.y = movement.velocity.y - movement.gravity * dt;
    // Holding the key offsets gravity along the jump direction for a limited time: an extra height
    // of 2 at a take-off speed of 4 lasts 0.5 seconds.
    if (jumping.jumping && jumping.holdingJumpButton &&
        now < jumping.lastStartTime + jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight))
      velocity += jumping.jumpDir * movement.gravity * dt;
    velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
  }

  if (grounded) {
    if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < 0.2f) {
      grounded = false;
      jumping.jumping = true;
      jumping.lastStartTime = now;
      jumping.lastButtonDownTime = -100;
      jumping.holdingJumpButton = true;
      takeOffHeight_ = tr->position().y;
      jumping.jumpDir = math::Slerp(kUp, groundNormal, TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
      // Cleared first, so the gravity added above does not lower the jump.
      velocity.y = 0;
      velocity += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
      if (movingPlatform.enabled && (movingPlatform.movementTransfer == FPSMovementTransferOnJump::InitTransfer ||
                                     movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer)) {
        movement.frameVelocity = movingPlatform.platformVelocity;
        velocity += movingPlatform.platformVelocity;
      }
      gameObject().SendMessage("OnJump");
    } else {
      jumping.holdingJumpButton = false;
    }
  }
  return velocity;
}

void FPScontroller::OnControllerColliderHit(const platform::ControllerColliderHit& hit) {
  if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
    // If the contact point has hardly moved since the last step, the earlier normal is kept, so a
    // body at rest does not flicker between normals. With no earlier normal the new one is taken.
    if (math::SqrMagnitude(hit.point - movement.lastHitPoint) > 0.001f || lastGroundNormal == vec3(0))
      groundNormal = hit.normal;
    else
      groundNormal = lastGroundNormal;
    movingPlatform.hitPlatform = platform::Ref<platform::Transform>(hit.collider->transform());
    movement.hitPoint = hit.point;
    movement.frameVelocity = vec3(0);
  }
  // Objects hit while moving steeply downwards are not pushed, which spares those the body stands
  // on. The push replaces the object's velocity, vertical part included.
  if (pushing.canPush && hit.rigidbody && !hit.rigidbody->isKinematic && hit.moveDirection.y >= -0.3f)
    hit.rigidbody->SetVelocity(vec3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushing.pushPower);
}

void FPScontroller::OnLadder() {
  onLadder = true;
  inputMoveDirection = vec3(0);
  // With gravity off UpdateFunction skips ApplyGravityAndJumping, so no jump can start on a ladder
  // either.
  movement.enableGravity = false;
}

void FPScontroller::OffLadder() {
  onLadder = false;
  movement.enableGravity = true;
}

void FPScontroller::OffLadder(vec3) { OffLadder(); }

void FPScontroller::SetVelocity(vec3 velocity) {
  // Must be cleared, or the next step would treat the body as standing and cut off any upward
  // speed.
  grounded = false;
  movement.velocity = velocity;
  movement.frameVelocity = vec3(0);
  gameObject().SendMessage("OnExternalVelocity");
}

// A limit of 45 degrees makes any normal with y of about 0.707 or less too steep. A zero normal,
// meaning no contact, also passes, so the sliding branch checks grounded first.
bool FPScontroller::TooSteep() const {
  return groundNormal.y <= std::cos(controller->slopeLimit * math::kDeg2Rad);
}

float FPScontroller::GetMaxAcceleration(bool isGrounded) const {
  return isGrounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
}

// The take-off speed that just reaches the height against gravity: height 1 and gravity 8 give 4.
float FPScontroller::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
  return std::sqrt(2 * targetJumpHeight * movement.gravity);
}

float FPScontroller::MaxSpeedInDirection(vec3 d) const {
  if (math::SqrMagnitude(d) < 1e-10f) return 0;
  // The limits form an ellipse with separate forward and backward halves. With forward 8 and
  // sideways 4 the multiplier is 2: straight ahead gives 8, straight sideways 4 and the diagonal
  // about 5.06. The sideways limit must not be zero.
  float zAxisEllipseMultiplier =
      (d.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed) / movement.maxSidewaysSpeed;
  vec3 t = math::Normalize(vec3(d.x, 0, d.z / zAxisEllipseMultiplier));
  return math::Magnitude(vec3(t.x, 0, t.z * zAxisEllipseMultiplier)) * movement.maxSidewaysSpeed;
}

vec3 FPScontroller::GetDesiredHorizontalVelocity() const {
  vec3 local = tr->InverseTransformDirection(inputMoveDirection);
  float maxSpeed = MaxSpeedInDirection(local);
  if (grounded) {
    // Taken from the real velocity, so uphill gives a positive angle and downhill a negative one
    // for the speed curve.
    float slopeAngle = std::asin(math::Normalize(movement.velocity).y) * math::kRad2Deg;
    maxSpeed *= movement.slopeSpeedMultiplier.Evaluate(slopeAngle);
  }
  return tr->TransformDirection(local * maxSpeed);
}

// Tilts the velocity into the slope's plane and keeps its length, so a slope alone does not change
// the speed; on level ground it comes back unchanged.
vec3 FPScontroller::AdjustGroundVelocityToNormal(vec3 hVelocity, vec3 normal) const {
  vec3 sideways = glm::cross(kUp, hVelocity);
  return math::Normalize(glm::cross(sideways, normal)) * math::Magnitude(hVelocity);
}

// PermaLocked carries the body along even in the air; the other modes do so only while it is
// grounded.
bool FPScontroller::MoveWithPlatform() const {
  return movingPlatform.enabled &&
         (grounded || movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaLocked) &&
         movingPlatform.activePlatform;
}

void FPScontroller::SubtractNewPlatformVelocity() {
  if (!movingPlatform.enabled || (movingPlatform.movementTransfer != FPSMovementTransferOnJump::InitTransfer &&
                                  movingPlatform.movementTransfer != FPSMovementTransferOnJump::PermaTransfer))
    return;
  // A platform just landed on has no speed of its own yet, so platformVelocity is not subtracted
  // for it.
  if (movingPlatform.newPlatform && grounded) return;
  movement.velocity -= movingPlatform.platformVelocity;
}

}  // namespace game
