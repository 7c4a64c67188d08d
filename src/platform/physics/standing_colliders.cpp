/*
 * Lists the colliders whose broadphase bounds overlap a box and that the filter accepts, in a form
 * two calls can compare with ==. The broadphase hands each overlapping proxy to a local callback,
 * which copies its identity, pose and bounds into the caller's vector. A final sort by proxy id
 * makes equal contents compare equal.
 */
#include <algorithm>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/standing_collider.h"

namespace platform {

void PhysicsScene::StandingIn(glm::vec3 boundsMin, glm::vec3 boundsMax, const QueryFilter& filter,
                              StandingColliders& out) const {
  struct Collect : btBroadphaseAabbCallback {
    Collect(const QueryFilter& filter, StandingColliders& out) : filter(filter), out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
      PhysicsCollider* c = bullet::ColliderOf(proxy);
      if (!c || !filter.Accepts(*c)) return true;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const btTransform& t = object->getWorldTransform();
      const btMatrix3x3& b = t.getBasis();
      // glm::mat3 takes columns, so the basis is read by column.
      out.push_back(StandingCollider{object, proxy->m_uniqueId, object->getCollisionShape(),
                                     glm::mat3(bullet::ToGlm(b.getColumn(0)), bullet::ToGlm(b.getColumn(1)),
                                               bullet::ToGlm(b.getColumn(2))),
                                     bullet::ToGlm(t.getOrigin()), bullet::ToGlm(proxy->m_aabbMin),
                                     bullet::ToGlm(proxy->m_aabbMax)});
      return true;
    }

    const QueryFilter& filter;
    StandingColliders& out;
  };
  // The list is replaced, not appended to, so one vector can serve call after call.
  out.clear();
  Collect callback(filter, out);
  world_->getBroadphase()->aabbTest(bullet::ToBt(boundsMin), bullet::ToBt(boundsMax), callback);
  // The broadphase's own order changes as its tree is rebalanced.
  std::sort(out.begin(), out.end(),
            [](const StandingCollider& a, const StandingCollider& b) { return a.proxy < b.proxy; });
}

}  // namespace platform
