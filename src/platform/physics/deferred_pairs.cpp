#include "platform/physics/deferred_pairs.h"

#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_collider.h"

namespace platform {

namespace {

// While no step runs (a paused game), the moves are paired now and then rather than piling up.
constexpr std::size_t kMostWaiting = 4096;

// Room left round a moved leaf beyond the broadphase's own margin: a bone swaying a few centimetres a frame
// leaves it every few frames instead of nearly every frame.
constexpr float kRoom = 0.1f;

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
  // The bounds the world would give the broadphase.
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  min -= threshold;
  max += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  const bool inside = proxy->leaf->volume.Contain(btDbvtVolume::FromMM(min, max));
  if (!inside || proxy->stage != btDbvtBroadphase::STAGECOUNT) {
    // Leaving its leaf, it gets a new one with room round it for a swaying bone's next few moves. Staying in
    // it, the leaf stands and is kept among the moving ones; one left alone for two steps is filed among the
    // resting ones, and a move within that one needs nothing done.
    const btVector3 room = inside ? btVector3(0, 0, 0) : btVector3(kRoom, kRoom, kRoom);
    broadphase_.m_deferedcollide = true;
    broadphase_.setAabb(proxy, min - room, max + room, world.getDispatcher());
    broadphase_.m_deferedcollide = false;
  }
  // The proxy keeps the exact bounds, for what reads them and for the leaf the tree files away once it rests.
  proxy->m_aabbMin = min;
  proxy->m_aabbMax = max;
  if (inside) return;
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
