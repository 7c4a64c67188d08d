/*
 * Keeps a body's mass, kinematic, gravity and constraint settings and writes them onto the Bullet
 * rigid body its collider owns. Their setters store a value and call Apply, which derives the
 * Bullet state from the stored fields and can be run again, as the collider does after rebuilding
 * its shape. Velocities, forces and damping go straight to the Bullet object and are not kept
 * here. Calls that set a velocity or push return early unless the collider is dynamic, and
 * otherwise wake the body.
 */
#include "platform/physics/physics_body.h"

#include <algorithm>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_collider.h"
#include "platform/physics/physics_scene.h"

namespace platform {

namespace {

constexpr float kMinMass = 1e-4f;

}  // namespace

PhysicsBody::PhysicsBody(PhysicsCollider& collider) : collider_(&collider) {}

void PhysicsBody::SetMass(float mass) {
  // Bullet takes a mass of zero for an immovable body, so zero and negative masses are raised to
  // the minimum.
  mass_ = std::max(mass, kMinMass);
  Apply();
}

void PhysicsBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  Apply();
  // Whether a pair of colliders needs contacts is judged when it forms.
  collider_->RefreshInWorld();
}

void PhysicsBody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  Apply();
}

void PhysicsBody::SetDamping(float linear, float angular) { collider_->object_->setDamping(linear, angular); }

void PhysicsBody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  Apply();
}

void PhysicsBody::Apply() {
  btRigidBody& o = *collider_->object_;
  // Bullet gives a triangle mesh no usable inertia, so a body on one is treated as kinematic
  // whatever kinematic_ says.
  bool kinematic = kinematic_ || collider_->kind_ == PhysicsCollider::Kind::Mesh;
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) {
    o.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    collider_->btShape_->calculateLocalInertia(mass_, inertia);
    o.setMassProps(mass_, inertia);
    // The forced call is needed to leave DISABLE_DEACTIVATION after a kinematic spell;
    // setActivationState would be ignored and the body could not fall asleep.
    o.forceActivationState(ACTIVE_TAG);
    o.activate(true);
    // A body that moves more than half its size in a step is swept, so fast grenades stop at thin walls.
    btVector3 centre;
    btScalar radius = 0;
    collider_->btShape_->getBoundingSphere(centre, radius);
    // A bounding radius of 0.2 sets the threshold at 0.1 and sweeps a sphere of 0.16.
    o.setCcdMotionThreshold(radius * 0.5f);
    o.setCcdSweptSphereRadius(radius * 0.8f);
  }
  // Written after setMassProps, which itself marks an object of zero mass static; the flags taken
  // earlier have that bit cleared, so a kinematic body ends up kinematic alone.
  o.setCollisionFlags(flags);
  // Impulses applied before the next step use the world-space inertia, which must follow the mass
  // just set.
  o.updateInertiaTensor();

  if (useGravity_ && !kinematic) {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(bullet::ToBt(collider_->scene_->gravity()));
  } else {
    // Without this flag, adding a dynamic body to the world again would replace the zero gravity
    // with the world's.
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  }

  bool freezeRotation = constraints_ != RigidbodyConstraints::None;
  bool freezePosition = constraints_ == RigidbodyConstraints::FreezeAll;
  o.setAngularFactor(freezeRotation ? 0 : 1);
  o.setLinearFactor(freezePosition ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  // The factors scale what forces and impulses add, not the motion already there, so that is
  // cleared separately.
  if (freezeRotation) o.setAngularVelocity(btVector3(0, 0, 0));
  if (freezePosition) o.setLinearVelocity(btVector3(0, 0, 0));
}

glm::vec3 PhysicsBody::velocity() const { return bullet::ToGlm(collider_->object_->getLinearVelocity()); }

void PhysicsBody::SetVelocity(glm::vec3 velocity) {
  if (!collider_->isDynamic()) return;
  // The factor drops frozen motion: under FreezeAll the velocity stays zero whatever is asked for.
  collider_->object_->setLinearVelocity(bullet::ToBt(velocity) * collider_->object_->getLinearFactor());
  collider_->object_->activate(true);
}

glm::vec3 PhysicsBody::angularVelocity() const { return bullet::ToGlm(collider_->object_->getAngularVelocity()); }

void PhysicsBody::SetAngularVelocity(glm::vec3 angularVelocity) {
  if (!collider_->isDynamic()) return;
  collider_->object_->setAngularVelocity(bullet::ToBt(angularVelocity) * collider_->object_->getAngularFactor());
  collider_->object_->activate(true);
}

bool PhysicsBody::sleeping() const { return collider_->isDynamic() && !collider_->object_->isActive(); }

void PhysicsBody::Sleep() {
  btRigidBody& o = *collider_->object_;
  if (!collider_->isDynamic() || !o.getTotalForce().fuzzyZero() || !o.getTotalTorque().fuzzyZero()) return;
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  o.setActivationState(ISLAND_SLEEPING);
}

glm::vec3 PhysicsBody::PointVelocity(glm::vec3 position) const {
  const btRigidBody& o = *collider_->object_;
  // Bullet wants the arm from the centre of mass in world axes. Spinning at 2 about Y, a point 3
  // along X gains a velocity of 6 towards -Z.
  return bullet::ToGlm(o.getVelocityInLocalPoint(bullet::ToBt(position) - o.getCenterOfMassPosition()));
}

void PhysicsBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!collider_->isDynamic()) return;
  btRigidBody& o = *collider_->object_;
  if (mode == ForceMode::Impulse)
    o.applyCentralImpulse(bullet::ToBt(force));
  else
    o.applyCentralForce(bullet::ToBt(force));
  o.activate(true);
}

void PhysicsBody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
  if (!collider_->isDynamic()) return;
  btRigidBody& o = *collider_->object_;
  btVector3 arm = bullet::ToBt(position) - o.getCenterOfMassPosition();
  if (mode == ForceMode::Impulse)
    o.applyImpulse(bullet::ToBt(force), arm);
  else
    o.applyForce(bullet::ToBt(force), arm);
  o.activate(true);
}

void PhysicsBody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!collider_->isDynamic()) return;
  // A blast inside the collider gets its own position back, so the distance is zero and the full
  // force acts.
  glm::vec3 nearest = collider_->ClosestPoint(position);
  float distance = glm::length(nearest - position);
  if (radius > 0 && distance > radius) return;
  // With radius 4 and the nearest point 1 away, 0.75 of the force is left.
  float falloff = radius > 0 ? 1 - distance / radius : 1;
  glm::vec3 origin = position - glm::vec3(0, upwardsModifier, 0);
  glm::vec3 direction = nearest - origin;
  // Without a modifier, a blast inside has no direction to its nearest point; the push then goes
  // towards the collider's centre, and straight up if the blast is there too.
  if (glm::dot(direction, direction) < 1e-10f) direction = collider_->worldCenter() - origin;
  if (glm::dot(direction, direction) < 1e-10f) direction = glm::vec3(0, 1, 0);
  AddForceAtPosition(glm::normalize(direction) * (force * falloff), nearest, mode);
}

}  // namespace platform
