#include "platform/physics/collider.h"

#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

Ref<Rigidbody> Collider::attachedRigidbody() const {
  // Only a body added, destroyed or moved, or this object moved, changes the answer; each changes the hierarchy.
  if (bodyVersion_ != world().hierarchyVersion()) {
    bodyVersion_ = world().hierarchyVersion();
    body_ = gameObject().GetComponentInParent<Rigidbody>(true);
  }
  return body_;
}

Bounds Collider::bounds() const {
  if (!physics_) return Bounds{transform().position(), transform().position()};
  const_cast<Collider*>(this)->Sync();
  return physics_->bounds();
}

vec3 Collider::ClosestPoint(vec3 p) const {
  if (!physics_) return transform().position();
  const_cast<Collider*>(this)->Sync();
  return physics_->ClosestPoint(p);
}

void Collider::Awake() {
  PhysicsWorld& physics = world().system<PhysicsWorld>();
  physicsWorld_ = &physics;
  physics_ = &CreatePhysics(physics.scene());
  physics_->SetOwner(this);
  physics_->SetEnabled(false);
  Sync();
  physics.Queue(*this);
  transform().Watch(*this);
  // A body added before its collider takes the collider now.
  if (auto body = GetComponent<Rigidbody>()) body->Link();
  if (auto body = attachedRigidbody()) body->IgnoreOwnColliders();
}

void Collider::OnEnable() {
  if (physics_) physics_->SetEnabled(true);
  // A solid placed after the navigation mesh was built is walked round all the same.
  if (auto* navigation = world().findSystem<NavigationWorld>()) navigation->ColliderChanged(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->SetEnabled(false);
  if (auto* navigation = world().findSystem<NavigationWorld>()) navigation->ColliderChanged(*this);
}

void Collider::OnDestroy() {
  transform().Unwatch(*this);
  PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!physics || !physics_) return;
  physics->Unregister(*this);
  DestroyPhysics(physics->scene());
  physics_ = nullptr;
}

void Collider::TransformChanged() {
  // Fields are set before the collider wakes, and may be after it is gone.
  if (physics_ && !queued_) physicsWorld_->Queue(*this);
}

void detail::ColliderFieldSet(Collider& owner) {
  owner.fieldsChanged_ = true;
  owner.TransformChanged();
}

bool Collider::GeometryChanged() const { return !(CurrentGeometry() == physics_->shape()); }

PhysicsCollider& Collider::CreatePhysics(PhysicsScene& scene) { return scene.CreateCollider(CurrentGeometry()); }

void Collider::DestroyPhysics(PhysicsScene& scene) { scene.DestroyCollider(*physics_); }

void Collider::Sync() {
  if (PoseChanged()) {
    Transform& t = transform();
    vec3 scale = t.lossyScale();
    if (scale != physics_->scale()) physics_->SetScale(scale);
    physics_->SetPose(Pose{t.position(), t.rotation()});
    MarkPoseSynced();
  }
  physics_->SetLayer(gameObject().layer());
  if (!fieldsChanged_) return;
  fieldsChanged_ = false;
  physics_->SetTrigger(isTrigger);
  if (GeometryChanged()) physics_->SetShape(CurrentGeometry());
}

void Collider::MarkPoseSynced() {
  // Taken from a clean transform, so that the next change to it, which dirties it, also grows its version.
  transform().localToWorldMatrix();
  synced_ = true;
  syncedPose_ = transform().poseVersion();
}

}  // namespace platform
