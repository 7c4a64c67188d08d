#pragma once
// The physics of one world on Bullet: colliders, rigid bodies, character controllers, the step with
// its contact and trigger events, and the queries.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_collider.h"
#include "platform/physics/physics_joint.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/query_filter.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btConvexShape;

namespace platform {

class PhysicsController;
class ContactTracker;
class DeferredPairs;
struct PairFilter;
struct StandingCollider;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  PhysicsCollider& CreateCollider(ColliderGeometry shape, const Pose& pose = {});
  // Ends the collider's contacts without exit events; its body and controller go with it.
  void DestroyCollider(PhysicsCollider& collider);

  // The body of a collider, created on first call.
  PhysicsBody& AddBody(PhysicsCollider& collider);
  void RemoveBody(PhysicsCollider& collider);

  // Joins two bodies; the joint goes when either body or collider does.
  PhysicsJoint& AddJoint(PhysicsBody& a, PhysicsBody& b, const JointSettings& settings);
  void RemoveJoint(PhysicsJoint& joint);

  // An upright capsule, 2 high with a radius of 0.5, its middle at `position`.
  PhysicsController& CreateController(glm::vec3 position);
  void DestroyController(PhysicsController& controller);

  // Two colliders that ignore each other neither touch nor trigger, and do not stop a controller.
  void IgnoreCollision(PhysicsCollider& a, PhysicsCollider& b, bool ignore = true);
  bool IsIgnoring(const PhysicsCollider& a, const PhysicsCollider& b) const;

  // Colliders whose owner the check calls gone are skipped by queries and controller sweeps.
  void SetOwnerCheck(bool (*alive)(const void* owner)) { ownerAlive_ = alive; }
  bool OwnerAlive(const PhysicsCollider& collider) const {
    return !ownerAlive_ || !collider.owner() || ownerAlive_(collider.owner());
  }

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);

  // Advances the simulation by dt seconds; the events of this step replace those of the last.
  void Step(float dt);
  const std::vector<PhysicsEvent>& events() const { return events_; }

  // Queries. Colliders on layers outside the mask are not seen, triggers only when asked, and a
  // ray or cast does not see a collider it starts inside. Distances run along the query.
  std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kDefaultQueryMask,
                                    TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The nearest hit on a collider that `counts`; the ray looks through the others.
  std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                    TriggerQuery triggers,
                                    const std::function<bool(const PhysicsCollider&)>& counts) const;
  // One hit per collider, nearest first.
  std::vector<PhysicsHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                                     LayerMask mask = kDefaultQueryMask,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<PhysicsHit> Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask = kDefaultQueryMask,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<PhysicsHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                       float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::vector<PhysicsHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                        float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                        TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The capsule runs between the centres of its two caps.
  std::optional<PhysicsHit> CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                        float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultQueryMask,
                                        TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Every collider touching the sphere, in creation order.
  std::vector<PhysicsCollider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask = kDefaultQueryMask,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Every collider the filter accepts whose bounds meet the box, each as it stands now, in a fixed order.
  void StandingIn(glm::vec3 boundsMin, glm::vec3 boundsMax, const QueryFilter& filter,
                  std::vector<StandingCollider>& out) const;

 private:
  friend class PhysicsCollider;
  friend class PhysicsBody;
  friend class PhysicsController;

  void RemoveJointsOf(const PhysicsBody* body);
  void AddToWorld(PhysicsCollider& collider);
  void RemoveFromWorld(PhysicsCollider& collider);
  // The collider's bounds in the broadphase follow its pose.
  void MoveBounds(PhysicsCollider& collider);
  std::vector<PhysicsHit> RayHits(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  const QueryFilter& filter, bool all) const;
  std::vector<PhysicsHit> ShapeCastHits(const btConvexShape& shape, glm::vec3 from, glm::quat rotation,
                                        glm::vec3 direction, float maxDistance, const QueryFilter& filter,
                                        bool all) const;
  // Colliders the shape overlaps, deeper than `tolerance`, at the given pose.
  std::vector<PhysicsCollider*> Overlapping(const btConvexShape& shape, glm::vec3 position, glm::quat rotation,
                                     const QueryFilter& filter, float tolerance) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> pairFilter_;
  std::unique_ptr<ContactTracker> tracker_;
  std::unique_ptr<DeferredPairs> deferredPairs_;
  glm::vec3 gravity_{0, -9.81f, 0};
  bool (*ownerAlive_)(const void*) = nullptr;
  int nextId_ = 1;
  std::vector<PhysicsEvent> events_;
  std::unordered_map<const PhysicsCollider*, std::unique_ptr<PhysicsCollider>> colliders_;
  std::unordered_map<const PhysicsController*, std::unique_ptr<PhysicsController>> controllers_;
  std::vector<std::unique_ptr<PhysicsJoint>> joints_;
};

}  // namespace platform
