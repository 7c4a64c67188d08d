#pragma once
// The base of collider components: a shape in the physics world that follows its object.

#include <cstdint>

#include "platform/behaviour.h"
#include "platform/physics/collider_field.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_collider.h"

namespace platform {

class PhysicsScene;
class PhysicsWorld;

class Collider : public Behaviour, private TransformWatcher {
 public:
  ColliderField<bool> isTrigger{*this, false};

  // The body this collider moves with: on its own object or an ancestor.
  Ref<Rigidbody> attachedRigidbody() const;
  Bounds bounds() const;
  // The point of the collider nearest to p; p itself when inside.
  vec3 ClosestPoint(vec3 p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The geometry the fields describe now.
  virtual ColliderGeometry CurrentGeometry() const = 0;
  virtual bool GeometryChanged() const;
  virtual PhysicsCollider& CreatePhysics(PhysicsScene& scene);
  virtual void DestroyPhysics(PhysicsScene& scene);
  // Brings the physics collider up to date with the transform and the fields.
  virtual void Sync();
  bool PoseChanged() const { return !synced_ || transform().poseVersion() != syncedPose_; }
  // A collider whose pose or fields changed waits for the next query.
  void TransformChanged() override;
  void MarkPoseSynced();

  PhysicsCollider* physics_ = nullptr;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend void detail::ColliderFieldSet(Collider& owner);

  PhysicsWorld* physicsWorld_ = nullptr;
  bool synced_ = false;
  bool queued_ = false;  // among the physics world's changed colliders
  bool fieldsChanged_ = true;  // a field was set since the last sync: the shape and trigger flag are looked at
  std::uint64_t syncedPose_ = 0;
  // What attachedRigidbody() found, good until the hierarchy changes.
  mutable Ref<Rigidbody> body_;
  mutable std::uint64_t bodyVersion_ = UINT64_MAX;
};

}  // namespace platform
