/*
 * Registers the settings of the motor's records with the type registry, binding a string name to a
 * member pointer. Members that hold motion state, such as velocity, jumping or activePlatform, are
 * left out and start from their initialisers in the class. Describe works on the type description
 * and not on an object, so the records need no order among themselves.
 */
#include "player/FPScontrollerRecords.h"

#include "platform/field_codec.h"

// The names stand in the order of the enumerators' values: "PermaTransfer" comes third and belongs
// to 2. A new value needs its name at the matching position.
PLATFORM_ENUM_NAMES(game::FPSMovementTransferOnJump, "None", "InitTransfer", "PermaTransfer", "PermaLocked");

namespace game {

// enableGravity is not registered although it is a switch like canCrouch, so it starts as true
// whatever the registered fields hold.
void FPScontrollerMovement::Describe(platform::TypeInfo<FPScontrollerMovement>& t) {
  t.field("maxForwardSpeed", &FPScontrollerMovement::maxForwardSpeed)
      .field("maxSidewaysSpeed", &FPScontrollerMovement::maxSidewaysSpeed)
      .field("maxBackwardsSpeed", &FPScontrollerMovement::maxBackwardsSpeed)
      .field("WalkSpeed", &FPScontrollerMovement::WalkSpeed)
      .field("RunSpeed", &FPScontrollerMovement::RunSpeed)
      .field("canCrouch", &FPScontrollerMovement::canCrouch)
      .field("CrouchSpeed", &FPScontrollerMovement::CrouchSpeed)
      .field("crouchHeight", &FPScontrollerMovement::crouchHeight)
      .field("crouchSmooth", &FPScontrollerMovement::crouchSmooth)
      .field("canProne", &FPScontrollerMovement::canProne)
      .field("ProneSpeed", &FPScontrollerMovement::ProneSpeed)
      .field("proneHeight", &FPScontrollerMovement::proneHeight)
      .field("slopeSpeedMultiplier", &FPScontrollerMovement::slopeSpeedMultiplier)
      .field("maxGroundAcceleration", &FPScontrollerMovement::maxGroundAcceleration)
      .field("maxAirAcceleration", &FPScontrollerMovement::maxAirAcceleration)
      .field("gravity", &FPScontrollerMovement::gravity)
      .field("maxFallSpeed", &FPScontrollerMovement::maxFallSpeed);
}

// The jump flags, the two times and jumpDir change with the jump itself and stay out of the
// registry.
void FPScontrollerJumping::Describe(platform::TypeInfo<FPScontrollerJumping>& t) {
  t.field("enabled", &FPScontrollerJumping::enabled)
      .field("baseHeight", &FPScontrollerJumping::baseHeight)
      .field("extraHeight", &FPScontrollerJumping::extraHeight)
      .field("perpAmount", &FPScontrollerJumping::perpAmount)
      .field("steepPerpAmount", &FPScontrollerJumping::steepPerpAmount);
}

// movementTransfer is an enum, so it depends on the value names declared at the top.
void FPScontrollerMovingPlatform::Describe(platform::TypeInfo<FPScontrollerMovingPlatform>& t) {
  t.field("enabled", &FPScontrollerMovingPlatform::enabled)
      .field("movementTransfer", &FPScontrollerMovingPlatform::movementTransfer);
}

void FPScontrollerSliding::Describe(platform::TypeInfo<FPScontrollerSliding>& t) {
  t.field("enabled", &FPScontrollerSliding::enabled)
      .field("slidingSpeed", &FPScontrollerSliding::slidingSpeed)
      .field("sidewaysControl", &FPScontrollerSliding::sidewaysControl)
      .field("speedControl", &FPScontrollerSliding::speedControl);
}

void FPScontrollerPushing::Describe(platform::TypeInfo<FPScontrollerPushing>& t) {
  t.field("canPush", &FPScontrollerPushing::canPush).field("pushPower", &FPScontrollerPushing::pushPower);
}

// Both members are registered, as this record keeps no motion state.
void FallDamage::Describe(platform::TypeInfo<FallDamage>& t) {
  t.field("fallLimit", &FallDamage::fallLimit).field("fallDamageMultiplier", &FallDamage::fallDamageMultiplier);
}

}  // namespace game
