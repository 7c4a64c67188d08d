/*
 * Drives a PhysicsController from a component's transform and fields. Sync pushes the pose and
 * settings in; Move syncs, sweeps, writes the resulting position back to the transform and then
 * reports the hits. The controller exists only between CreatePhysics and DestroyPhysics.
 */
#include "platform/physics/character_controller.h"

#include "platform/field_codec.h"
#include "platform/physics/physics_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

void CharacterController::Describe(TypeInfo<CharacterController>& t) {
  t.field("height", &CharacterController::height)
      .field("radius", &CharacterController::radius)
      .field("center", &CharacterController::center)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth);
}
PLATFORM_COMPONENT(CharacterController);

PhysicsCollider& CharacterController::CreatePhysics(PhysicsScene& scene) {
  controller_ = &scene.CreateController(transform().position());
  return controller_->collider();
}

void CharacterController::DestroyPhysics(PhysicsScene& scene) {
  scene.DestroyController(*controller_);
  // Cleared so that a later Move returns None instead of using a destroyed controller.
  controller_ = nullptr;
}

void CharacterController::Sync() {
  // Only a transform changed from outside is pushed in.
  if (PoseChanged()) {
    controller_->SetPosition(transform().position());
    MarkPoseSynced();
  }
  if (controller_->height() != height) controller_->SetHeight(height);
  if (controller_->radius() != radius) controller_->SetRadius(radius);
  if (controller_->center() != center.get()) controller_->SetCenter(center);
  controller_->slopeLimit = slopeLimit;
  controller_->stepOffset = stepOffset;
  controller_->skinWidth = skinWidth;
  physics_->SetLayer(gameObject().layer());
}

CollisionFlags CharacterController::Move(vec3 motion) {
  // flags_ and velocity_ keep the values of the last real move.
  if (!controller_ || !isActiveAndEnabled()) return CollisionFlags::None;
  // Platforms and other movers stand where they are now, and this controller has its fields as they are now.
  world().system<PhysicsWorld>().SyncTransforms();
  Sync();
  flags_ = controller_->Move(motion, world().time().deltaTime());
  velocity_ = controller_->velocity();
  transform().SetPosition(controller_->position());
  // Marks the position just written as known, so the next Sync does not take it for an outside
  // change.
  MarkPoseSynced();

  // Handles first: a handler may destroy what a later hit names.
  Ref<CharacterController> self = Self<CharacterController>();
  // Collected in full before any delivery, because a handler may call Move again or destroy
  // objects while this loop runs.
  std::vector<ControllerColliderHit> hits;
  for (const PhysicsControllerHit& h : controller_->hits()) {
    auto* owner = static_cast<Collider*>(h.collider->owner());
    if (owner && owner->alive())
      hits.push_back({self, Ref<Collider>(owner), owner->attachedRigidbody(), h.point, h.normal, h.moveDirection,
                      h.moveLength});
  }
  PhysicsWorld& physics = world().system<PhysicsWorld>();
  for (const ControllerColliderHit& hit : hits) {
    // Tested again for each hit, since an earlier handler may have destroyed this controller or
    // the collider.
    if (!self || !hit.collider) continue;
    physics.Deliver(gameObject(), "OnControllerColliderHit", [&](Behaviour& b) { b.OnControllerColliderHit(hit); });
  }
  return flags_;
}

}  // namespace platform
