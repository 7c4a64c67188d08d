#pragma once
// A rigid body component: simulates the first collider on its object, or, when kinematic, carries it
// where the transform goes.

#include "platform/behaviour.h"
#include "platform/physics/physics_types.h"
#include "platform/type_registry.h"

namespace platform {

class Collider;
class PhysicsBody;
class PhysicsWorld;

class Rigidbody : public Behaviour {
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  static void Describe(TypeInfo<Rigidbody>& t);

  vec3 velocity() const;
  void SetVelocity(vec3 velocity);
  // Radians per second about each world axis.
  vec3 angularVelocity() const;
  void SetAngularVelocity(vec3 angularVelocity);
  void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
  // At a world point: the force also turns the body about its centre of mass.
  void AddForceAtPosition(vec3 force, vec3 position, ForceMode mode = ForceMode::Force);
  // The velocity of the body at a world point, its spin included.
  vec3 GetPointVelocity(vec3 position) const;
  // A sleeping body is not simulated until a force, a velocity, a move or a body that touches it wakes it.
  bool IsSleeping() const;
  void Sleep();
  // Fades linearly to nothing at `radius` (0: no fading), measured to the collider's nearest point;
  // `upwardsModifier` lowers the centre the push comes from, which lifts the body.
  void AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Collider;
  friend class PhysicsWorld;
  friend class Ragdoll;

  // The body on the collider, found again when the collider came or went.
  PhysicsBody* Link();
  // The colliders that move with this body never collide with it.
  void IgnoreOwnColliders();
  PhysicsBody* linked() const;
  void Sync();
  // After a step: the simulated pose onto the transform.
  void WriteBack();

  Ref<Collider> collider_;
  PhysicsBody* body_ = nullptr;
};

}  // namespace platform
