#pragma once
// The physics of a world: steps the scene in the fixed step, keeps colliders and bodies with their
// transforms, raises contact and trigger hooks on the objects' components, and answers queries.

#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"
#include "platform/world_system.h"

namespace platform {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);

  PhysicsScene& scene() { return scene_; }
  vec3 gravity() const { return scene_.gravity(); }
  void SetGravity(vec3 gravity) { scene_.SetGravity(gravity); }

  void FrameStart() override;
  void FixedStepEnd() override;
  // Brings every collider a move, a layer or a field set has changed, and every body, up to date. Each query
  // and controller move does so first, as do the start of each frame and each physics step.
  void SyncTransforms();

  std::optional<RaycastHit> Raycast(vec3 origin, vec3 direction, float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
  }
  // The nearest hit on a collider that `counts`; the ray looks through the others, as through one's own vehicle.
  std::optional<RaycastHit> Raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask mask, TriggerQuery triggers,
                                    const std::function<bool(const Collider&)>& counts);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(vec3 origin, vec3 direction, float maxDistance = kInfiniteDistance,
                                     LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore);
  std::optional<RaycastHit> Linecast(vec3 start, vec3 end, LayerMask mask = kDefaultQueryMask,
                                     TriggerQuery triggers = TriggerQuery::Ignore);
  std::optional<RaycastHit> SphereCast(vec3 origin, float radius, vec3 direction, float maxDistance = kInfiniteDistance,
                                       LayerMask mask = kDefaultQueryMask, TriggerQuery triggers = TriggerQuery::Ignore);
  std::vector<RaycastHit> SphereCastAll(vec3 origin, float radius, vec3 direction,
                                        float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                        TriggerQuery triggers = TriggerQuery::Ignore);
  // The capsule runs between the centres of its two caps.
  std::optional<RaycastHit> CapsuleCast(vec3 point1, vec3 point2, float radius, vec3 direction,
                                        float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                        TriggerQuery triggers = TriggerQuery::Ignore);
  std::vector<Ref<Collider>> OverlapSphere(vec3 center, float radius, LayerMask mask = kDefaultQueryMask,
                                           TriggerQuery triggers = TriggerQuery::Ignore);

  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  // Between `collider` and every collider under `root`, inactive ones included.
  void IgnoreCollision(Collider& collider, Transform& root, bool ignore = true);

  // Calls `hook` on every component of the object, reporting what it throws as an error line.
  void Deliver(GameObject& object, const char* hookName, const std::function<void(Behaviour&)>& hook);

 private:
  friend class Collider;
  friend class CharacterController;
  friend class Rigidbody;

  struct PendingEvent {
    PhysicsEventKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    vec3 point;
    vec3 normal;
  };

  void Queue(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body) { bodies_.push_back(&body); }
  void Unregister(Rigidbody& body);
  std::optional<RaycastHit> ToHit(const PhysicsHit& hit) const;
  std::optional<RaycastHit> First(const std::optional<PhysicsHit>& hit) const;
  std::vector<RaycastHit> All(const std::vector<PhysicsHit>& hits) const;
  void Raise(const PendingEvent& e);
  // To the collider's object and, when its body sits on another object, to that object too.
  void DeliverAround(Collider& collider, const char* hookName, const std::function<void(Behaviour&)>& hook);

  World& world_;
  PhysicsScene scene_;
  std::vector<Collider*> changed_;  // colliders whose pose or fields changed since they were synced
  std::vector<Rigidbody*> bodies_;
};

}  // namespace platform
