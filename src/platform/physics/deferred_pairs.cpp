#include "platform/physics/deferred_pairs.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_collider.h"

namespace platform {

namespace {

bool Defers(const PhysicsCollider& c) { return !c.isTrigger() && !c.isDynamic() && !c.controller(); }

void SortOut(std::vector<btCollisionObject*>& objects) {
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}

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
}

void DeferredPairs::Pair() {
  SortOut(movedFixed_);
  SortOut(movedKinematic_);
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
