#pragma once
// Colliders that neither trigger nor fall (fixed ones, kinematic bodies: the hit boxes on a character's bones)
// can pair only with falling bodies and triggers, of which a world holds few. Their moves update the
// broadphase's tree alone; before each step the colliders moved since the last are paired with those few
// partners, instead of being run against both whole trees at every move.

#include <vector>

class btCollisionObject;
class btCollisionWorld;
struct btDbvtBroadphase;
struct btDbvtProxy;

namespace platform {

class PhysicsCollider;

class DeferredPairs {
 public:
  explicit DeferredPairs(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}

  // The collider's object entered or left the world, with the flags it has now.
  void Added(const PhysicsCollider& collider, btCollisionObject& object);
  void Removed(btCollisionObject& object);
  // Brings the object's bounds in the broadphase up to its pose; it must be in the world.
  void Moved(btCollisionWorld& world, const PhysicsCollider& collider, btCollisionObject& object);
  // Opens the pairs the deferred moves since the last call made.
  void Pair();

 private:
  void PairWith(btDbvtProxy& partner, std::vector<btCollisionObject*>& moved);

  btDbvtBroadphase& broadphase_;
  // Bodies and moving triggers meet both kinds of mover; fixed triggers only the kinematic ones.
  std::vector<btCollisionObject*> partnersOfAll_, partnersOfKinematic_;
  std::vector<btCollisionObject*> movedFixed_, movedKinematic_;
};

}  // namespace platform
