/*
 * Ties a component to a simulated body that lives on a collider of the same object. Calls that
 * push or set a velocity go through Link, which finds or makes the body and copies the public
 * fields to it; calls that only read use linked and answer zero or false without one. The pair
 * collider_ and body_ is the shared state, and body_ counts only while the collider still has its
 * physics object.
 */
#include "platform/physics/rigidbody.h"

#include "platform/field_codec.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

PLATFORM_ENUM_NAMES(platform::RigidbodyConstraints, "None", "FreezeRotation", "FreezeAll");

namespace platform {

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints);
}
PLATFORM_COMPONENT(Rigidbody);

// Physics keeps a plain pointer to this component from here until OnDestroy takes it out. Link may
// find no usable collider yet; later calls try again.
void Rigidbody::Awake() {
  world().system<PhysicsWorld>().Register(*this);
  Link();
}

void Rigidbody::OnDestroy() {
  PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!physics) return;
  physics->Unregister(*this);
  if (linked()) physics->scene().RemoveBody(*collider_->physics_);
  body_ = nullptr;
}

// body_ can outlast the collider's physics object, so it should be read through this check and not
// directly.
PhysicsBody* Rigidbody::linked() const { return collider_ && collider_->physics_ ? body_ : nullptr; }

PhysicsBody* Rigidbody::Link() {
  if (!linked()) {
    body_ = nullptr;
    collider_ = nullptr;
    for (auto& c : gameObject().GetComponents<Collider>()) {
      // The first collider with a physics object is taken, on this object only and not its
      // children; a character controller is passed over.
      if (!c->physics_ || c.As<CharacterController>()) continue;
      collider_ = c;
      PhysicsWorld& physics = world().system<PhysicsWorld>();
      body_ = &physics.scene().AddBody(*c->physics_);
      // This needs collider_ and body_ set, since it returns at once when nothing is linked.
      IgnoreOwnColliders();
      break;
    }
  }
  Sync();
  return linked();
}

void Rigidbody::IgnoreOwnColliders() {
  if (!linked()) return;
  PhysicsScene& scene = world().system<PhysicsWorld>().scene();
  // Comparing the attached body leaves out colliders below that belong to another Rigidbody, which
  // can still collide with this one.
  for (auto& c : gameObject().GetComponentsInChildren<Collider>(true))
    if (c.get() != collider_.get() && c->physics_ && c->attachedRigidbody().get() == this)
      scene.IgnoreCollision(*collider_->physics_, *c->physics_);
}

// The fields are plain members that announce no change, so they are compared with the body's. A
// mass raised from 1 to 5 just before AddForce is in place when the force arrives.
void Rigidbody::Sync() {
  PhysicsBody* body = linked();
  if (!body) return;
  if (body->mass() != mass) body->SetMass(mass);
  if (body->isKinematic() != isKinematic) body->SetKinematic(isKinematic);
  if (body->useGravity() != useGravity) body->SetUseGravity(useGravity);
  if (body->constraints() != constraints) body->SetConstraints(constraints);
}

void Rigidbody::WriteBack() {
  PhysicsBody* body = linked();
  // A body that is not dynamic follows its transform, so its pose must not be written over it.
  if (!body || !collider_->physics_->isDynamic()) return;
  const Pose& pose = collider_->physics_->pose();
  collider_->transform().SetPositionAndRotation(pose.position, pose.rotation);
  collider_->MarkPoseSynced();
}

vec3 Rigidbody::velocity() const {
  PhysicsBody* body = linked();
  return body ? body->velocity() : vec3(0);
}

// Without a usable collider the velocity is dropped, not kept for a body made later.
void Rigidbody::SetVelocity(vec3 velocity) {
  if (PhysicsBody* body = Link()) body->SetVelocity(velocity);
}

vec3 Rigidbody::angularVelocity() const {
  PhysicsBody* body = linked();
  return body ? body->angularVelocity() : vec3(0);
}

void Rigidbody::SetAngularVelocity(vec3 angularVelocity) {
  if (PhysicsBody* body = Link()) body->SetAngularVelocity(angularVelocity);
}

void Rigidbody::AddForce(vec3 force, ForceMode mode) {
  if (PhysicsBody* body = Link()) body->AddForce(force, mode);
}

void Rigidbody::AddForceAtPosition(vec3 force, vec3 position, ForceMode mode) {
  if (PhysicsBody* body = Link()) body->AddForceAtPosition(force, position, mode);
}

vec3 Rigidbody::GetPointVelocity(vec3 position) const {
  PhysicsBody* body = linked();
  return body ? body->PointVelocity(position) : vec3(0);
}

bool Rigidbody::IsSleeping() const {
  PhysicsBody* body = linked();
  return body && body->sleeping();
}

void Rigidbody::Sleep() {
  if (PhysicsBody* body = linked()) body->Sleep();
}

void Rigidbody::AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  // Once Link has answered with a body, collider_ and body_ are both set and can be used directly.
  if (!Link()) return;
  // The collider may have moved since the last step.
  collider_->Sync();
  body_->AddExplosionForce(force, position, radius, upwardsModifier, mode);
}

}  // namespace platform
