#include "platform/physics/deferred_pairs.h"

#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_collider.h"

namespace platform {

namespace {

// While no step runs (a paused game), the moves are paired now and then rather than piling up.
constexpr std::size_t kMostWaiting = 4096;

bool Defers(const PhysicsCollider& c) { return !c.isTrigger() && !c.isDynamic() && !c.controller(); }

}  // namespace

void DeferredPairs::Added(const PhysicsCollider& collider, btCollisionObject& object) {
  if (collider.isDynamic() || (collider.isTrigger() && collider.isMoving()))
    partnersOfAll_.push_back(&object);
  else if (collider.isTrigger())
    partnersOfKinematic_.push_back(&object);
}

void DeferredPairs::Removed(btCollisionObject& object) {
  for (auto* list : {&partnersOfAll_, &partnersOfKinematic_, &movedFixed_, &movedKinematic_}) std::erase(*list, &object);
}

void DeferredPairs::Moved(btCollisionWorld& world, const PhysicsCollider& collider, btCollisionObject& object) {
  if (!Defers(collider)) return world.updateSingleAabb(&object);
  broadphase_.m_deferedcollide = true;
  world.updateSingleAabb(&object);
  broadphase_.m_deferedcollide = false;
  (collider.isMoving() ? movedKinematic_ : movedFixed_).push_back(&object);
  if (movedFixed_.size() + movedKinematic_.size() >= kMostWaiting) Pair();
}

// A collider moved more than once since the last step is met more than once; the pair cache keeps one pair.
void DeferredPairs::Pair() {
  for (btCollisionObject* object : partnersOfAll_) {
    auto& partner = *static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    PairWith(partner, movedFixed_);
    PairWith(partner, movedKinematic_);
  }
  for (btCollisionObject* object : partnersOfKinematic_)
    PairWith(*static_cast<btDbvtProxy*>(object->getBroadphaseHandle()), movedKinematic_);
  movedFixed_.clear();
  movedKinematic_.clear();
}

// As the broadphase pairs leaves: where their fattened volumes meet, in the order it keeps its pairs; the pair
// cache filters them and keeps each once.
void DeferredPairs::PairWith(btDbvtProxy& partner, std::vector<btCollisionObject*>& moved) {
  for (btCollisionObject* object : moved) {
    auto* other = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    if (!Intersect(partner.leaf->volume, other->leaf->volume)) continue;
    btDbvtProxy* a = &partner;
    btDbvtProxy* b = other;
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    broadphase_.m_paircache->addOverlappingPair(a, b);
    ++broadphase_.m_newpairs;
  }
}

}  // namespace platform
