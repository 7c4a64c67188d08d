/*
 * Collect reduces Bullet's contact manifolds to one sorted list of touching pairs and merges it
 * with the list kept from the previous call, so the difference between the two gives the events.
 * Each call replaces that kept list, so a second call on unchanged contacts reports stays instead
 * of enters. NearCallback acts earlier, while pairs are dispatched, and may leave a trigger's
 * existing contacts as they are. It and Collect use the same distance limit, so a touch it keeps
 * is one Collect still counts.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_collider.h"

namespace platform {

namespace {

// Bullet keeps points a little apart from touching; these count as contact.
constexpr float kTouchSlop = 0.005f;

}  // namespace

bool ContactTracker::Before(const Touch& x, const Touch& y) {
  return std::tie(x.idA, x.idB, x.trigger) < std::tie(y.idA, y.idB, y.trigger);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, std::vector<PhysicsEvent>& out) {
  std::vector<Touch>& now = now_;
  now.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    PhysicsCollider* a = bullet::ColliderOf(manifold->getBody0());
    PhysicsCollider* b = bullet::ColliderOf(manifold->getBody1());
    if (!a || !b) continue;
    const btManifoldPoint* first = nullptr;
    for (int j = 0; j < manifold->getNumContacts() && !first; ++j)
      if (manifold->getContactPoint(j).getDistance() <= kTouchSlop) first = &manifold->getContactPoint(j);
    if (!first) continue;
    Touch touch{a->id(), b->id(), a->isTrigger() || b->isTrigger(), a, b,
                (bullet::ToGlm(first->getPositionWorldOnA()) + bullet::ToGlm(first->getPositionWorldOnB())) * 0.5f,
                bullet::ToGlm(first->m_normalWorldOnB)};
    // Two solids that are both fixed or kinematic report nothing; a trigger reports whatever
    // touches it.
    if (!touch.trigger && !a->isDynamic() && !b->isDynamic()) continue;
    // The lower id goes first, so a pair has the same key whichever way round Bullet holds it. The
    // normal points from b towards a and must turn with the swap.
    if (touch.idA > touch.idB) {
      std::swap(touch.idA, touch.idB);
      std::swap(touch.a, touch.b);
      touch.normal = -touch.normal;
    }
    now.push_back(touch);
  }
  std::sort(now.begin(), now.end(), Before);
  // Several manifolds can name the same pair; sorting has put them side by side, and one is kept
  // so that the pair gives one event.
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Touch& x, const Touch& y) { return !Before(x, y) && !Before(y, x); }),
            now.end());

  auto emit = [&out](PhysicsEventKind kind, const Touch& t) {
    PhysicsEvent e{kind, t.a, t.b, {}, {}};
    if (kind == PhysicsEventKind::CollisionEnter) e.point = t.point, e.normal = t.normal;
    out.push_back(e);
  };
  auto old = touching_.begin();
  auto cur = now.begin();
  while (old != touching_.end() || cur != now.end()) {
    // With old pairs (1,2), (3,4) and new pairs (1,2), (2,5), all triggers: (1,2) stays, (2,5)
    // enters, (3,4) exits. Solid pairs report only their start.
    if (cur == now.end() || (old != touching_.end() && Before(*old, *cur))) {
      if (old->trigger) emit(PhysicsEventKind::TriggerExit, *old);
      ++old;
    } else if (old == touching_.end() || Before(*cur, *old)) {
      emit(cur->trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter, *cur);
      ++cur;
    } else {
      if (cur->trigger) emit(PhysicsEventKind::TriggerStay, *cur);
      ++old, ++cur;
    }
  }
  touching_.swap(now);
}

void ContactTracker::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  PhysicsCollider* a = bullet::ColliderOf(pair.m_pProxy0);
  PhysicsCollider* b = bullet::ColliderOf(pair.m_pProxy1);
  bool held = a && b && ((a->isTrigger() && Holds(*a, *pair.m_pProxy1)) || (b->isTrigger() && Holds(*b, *pair.m_pProxy0)));
  // Without an algorithm or a close enough point there is no touch to keep, so the full test must
  // run to find the first one.
  if (held && pair.m_algorithm && Touching(*pair.m_algorithm)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool ContactTracker::Holds(const PhysicsCollider& trigger, const btBroadphaseProxy& other) {
  if (trigger.kind_ != PhysicsCollider::Kind::Box) return false;
  glm::vec3 min = bullet::ToGlm(other.m_aabbMin), max = bullet::ToGlm(other.m_aabbMax);
  glm::mat3 toLocal = glm::transpose(glm::mat3_cast(trigger.pose_.rotation));
  glm::vec3 centre = toLocal * ((min + max) * 0.5f - trigger.worldCenter());
  glm::vec3 half = (max - min) * 0.5f;
  // Half the size of the other's bounds along the trigger's own axes: a half size of 1 each way,
  // turned 45 degrees about y, reaches about 1.41 along x.
  glm::vec3 reach = glm::abs(toLocal[0]) * half.x + glm::abs(toLocal[1]) * half.y + glm::abs(toLocal[2]) * half.z;
  return glm::all(glm::lessThanEqual(glm::abs(centre) + reach, trigger.halfExtents_));
}

bool ContactTracker::Touching(btCollisionAlgorithm& algorithm) {
  // A pair's algorithm keeps one manifold as a rule: room for a few on the stack spares an allocation each pair.
  btPersistentManifold* room[4];
  btManifoldArray manifolds;
  manifolds.initializeFromBuffer(room, 0, 4);
  algorithm.getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    for (int j = 0; j < manifolds[i]->getNumContacts(); ++j)
      if (manifolds[i]->getContactPoint(j).getDistance() <= kTouchSlop) return true;
  return false;
}

// Touches hold raw pointers, and a later exit event would otherwise carry the destroyed collider.
void ContactTracker::Forget(const PhysicsCollider& collider) {
  std::erase_if(touching_, [&](const Touch& t) { return t.a == &collider || t.b == &collider; });
}

}  // namespace platform
