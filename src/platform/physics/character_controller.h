#pragma once
// The capsule character controller component: moved by Move, it slides along walls, climbs steps up
// to stepOffset and refuses slopes steeper than slopeLimit. Its capsule stands upright whatever the
// object's rotation; setting the transform places it without a sweep.

#include "platform/physics/collider.h"
#include "platform/type_registry.h"

namespace platform {

class PhysicsController;

class CharacterController : public Collider {
 public:
  ColliderField<float> height{*this, 2.0f};
  ColliderField<float> radius{*this, 0.5f};
  ColliderField<vec3> center{*this, vec3(0)};
  float slopeLimit = 45;
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;

  static void Describe(TypeInfo<CharacterController>& t);

  // Moves by `motion` as far as the world allows; every surface touched reaches the object's
  // components through OnControllerColliderHit before Move returns.
  CollisionFlags Move(vec3 motion);
  CollisionFlags collisionFlags() const { return flags_; }
  bool isGrounded() const { return Has(flags_, CollisionFlags::Below); }
  vec3 velocity() const { return velocity_; }

 protected:
  ColliderGeometry CurrentGeometry() const override { return CapsuleGeometry{center, radius, height, 1}; }
  PhysicsCollider& CreatePhysics(PhysicsScene& scene) override;
  void DestroyPhysics(PhysicsScene& scene) override;
  void Sync() override;

 private:
  PhysicsController* controller_ = nullptr;
  CollisionFlags flags_ = CollisionFlags::None;
  vec3 velocity_{0};
};

}  // namespace platform
