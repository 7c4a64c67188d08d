#pragma once
// A rigid body on one collider: simulated by the scene's steps, or kinematic and moved by its owner.

#include "platform/physics/physics_types.h"

namespace platform {

class PhysicsBody {
 public:
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  PhysicsCollider& collider() const { return *collider_; }

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  RigidbodyConstraints constraints() const { return constraints_; }
  // The share of its speed and spin a body loses each second, 0 to 1.
  void SetDamping(float linear, float angular);
  void SetConstraints(RigidbodyConstraints constraints);

  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  // Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 angularVelocity);
  // The velocity of the body's material at a world point, rotation included.
  glm::vec3 PointVelocity(glm::vec3 position) const;

  // A sleeping body stands where it is, unsimulated, until a force, a velocity, a move or a body that touches
  // it wakes it. A body with a force still to act in this step does not fall asleep.
  bool sleeping() const;
  void Sleep();

  // A force acts over the next step; an impulse changes the momentum at once.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, fading linearly to nothing at `radius` (0: no fading) measured to the
  // collider's nearest point; `upwardsModifier` lowers the centre the direction is taken from, for lift.
  void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsCollider;
  friend class PhysicsScene;

  explicit PhysicsBody(PhysicsCollider& collider);
  // Mass, inertia, flags and factors onto the Bullet object, after any change.
  void Apply();

  PhysicsCollider* collider_;
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace platform
