#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/gtx/quaternion.hpp>

#include "platform/physics/bullet_math.h"
#include "platform/physics/mesh_overlap.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/ray_slab.h"

namespace platform {

namespace {

// Farther than any map reaches, and near enough for single-precision fractions.
constexpr float kMaxQueryDistance = 10000;
constexpr float kMinCastRadius = 1e-4f;
constexpr float kStartOverlapTolerance = 1e-4f;

// Keeps the nearest hit, or the nearest hit of every collider.
class HitCollector {
 public:
  explicit HitCollector(bool all) : all_(all) {}

  // Returns the fraction Bullet may still look up to.
  float Add(const PhysicsHit& hit, float fraction) {
    if (!all_) {
      if (fraction < best_) best_ = fraction, hits_.assign(1, hit);
      return best_;
    }
    auto [it, fresh] = index_.try_emplace(hit.collider, hits_.size());
    if (fresh)
      hits_.push_back(hit);
    else if (hit.distance < hits_[it->second].distance)
      hits_[it->second] = hit;
    return 1;
  }

  std::vector<PhysicsHit> Take() {
    // One hit needs no order, nor the buffer a stable sort asks for.
    if (hits_.size() > 1)
      std::stable_sort(hits_.begin(), hits_.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.collider->id() < b.collider->id());
      });
    return std::move(hits_);
  }

 private:
  bool all_;
  float best_ = 1;
  std::vector<PhysicsHit> hits_;
  std::unordered_map<const PhysicsCollider*, std::size_t> index_;
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const QueryFilter& filter, glm::vec3 origin, glm::vec3 direction, float length, bool all)
      : filter(filter), origin(origin), direction(direction), length(length), collector(all) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    float distance = result.m_hitFraction * length;
    PhysicsHit hit{origin + direction * distance, glm::normalize(bullet::ToGlm(n)), distance,
                   bullet::ColliderOf(result.m_collisionObject)};
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = collector.Add(hit, result.m_hitFraction);
    return m_closestHitFraction;
  }

  // A hit found without Bullet's help; the ray looks no further than the nearest hit kept.
  void Add(PhysicsCollider& collider, const shape_math::RayEntry& entry) {
    PhysicsHit hit{origin + direction * entry.distance, entry.normal, entry.distance, &collider};
    m_closestHitFraction = collector.Add(hit, entry.distance / length);
  }

  const QueryFilter& filter;
  glm::vec3 origin, direction;
  float length;
  HitCollector collector;
};

// A mesh's hits along the part of the ray short of the nearest hit so far; they reach the whole ray's
// callback with their fractions of the whole ray.
struct MeshRayCallback : btCollisionWorld::RayResultCallback {
  MeshRayCallback(RayCallback& whole, float reach) : whole(whole), reach(reach) { m_flags = whole.m_flags; }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    result.m_hitFraction *= reach;
    m_closestHitFraction = whole.addSingleResult(result, normalInWorldSpace) / reach;
    return m_closestHitFraction;
  }

  RayCallback& whole;
  float reach;
};

// A height grid's hits as Bullet's own ray through a triangle mesh reports them, from the same triangle test on
// only the triangles of the cells the ray crosses.
struct GridRayCallback : btTriangleRaycastCallback {
  GridRayCallback(const btVector3& from, const btVector3& to, MeshRayCallback& part, const btCollisionObject& object)
      : btTriangleRaycastCallback(from, to, part.m_flags), part(part), object(object) {
    m_hitFraction = part.m_closestHitFraction;
  }

  btScalar reportHit(const btVector3& normal, btScalar fraction, int shapePart, int triangle) override {
    btCollisionWorld::LocalShapeInfo shape{shapePart, triangle};
    btCollisionWorld::LocalRayResult hit(&object, &shape, object.getWorldTransform().getBasis() * normal, fraction);
    return part.addSingleResult(hit, true);
  }

  MeshRayCallback& part;
  const btCollisionObject& object;
};

// The colliders whose bounds a ray crosses, from the broadphase's trees, nearer branches first; a branch that
// begins beyond the nearest hit found so far is left out. Boxes, spheres and capsules are met exactly by their
// own geometry, which costs a fraction of Bullet's general convex cast. Meshes go through Bullet's triangle
// tree, or a height grid through the cells under the ray, once the walk is over, along no more of the ray than
// the solids have left.
struct RayWalk {
  RayWalk(RayCallback& result, const btVector3& from, const btVector3& to)
      : result(result), from(from), to(to), slab(from, (to - from).normalized()) {
    limit = result.length * result.m_closestHitFraction;
  }

  void Walk(const btDbvt& tree) {
    if (float enter; tree.m_root && Enters(tree.m_root->volume, enter)) Walk(*tree.m_root, enter);
  }

  // The farther children wait on a stack while the nearer ones are walked at once.
  void Walk(const btDbvtNode& top, float topEnter) {
    struct Waiting {
      const btDbvtNode* node;
      float enter;
    };
    std::array<Waiting, 48> waitingFar;  // left unset: only the entries below `depth` are read
    std::size_t depth = 0;
    const btDbvtNode* node = &top;
    float enter = topEnter;
    for (;;) {
      if (node->isleaf()) {
        Visit(*static_cast<const btBroadphaseProxy*>(node->data), enter);
      } else {
        const btDbvtNode* near = node->childs[0];
        const btDbvtNode* far = node->childs[1];
        float nearEnter = 0, farEnter = 0;
        bool nearCrossed = Enters(near->volume, nearEnter);
        bool farCrossed = Enters(far->volume, farEnter);
        if (!nearCrossed || (farCrossed && farEnter < nearEnter)) {
          std::swap(near, far);
          std::swap(nearEnter, farEnter);
          std::swap(nearCrossed, farCrossed);
        }
        if (farCrossed && depth == waitingFar.size()) {
          // Deeper than the stack holds: the nearer branch in a walk of its own, then on with the farther.
          Walk(*near, nearEnter);
          if (farEnter <= limit) {
            node = far, enter = farEnter;
            continue;
          }
        } else if (nearCrossed) {
          if (farCrossed) waitingFar[depth++] = {far, farEnter};
          node = near, enter = nearEnter;
          continue;
        }
      }
      // The far branch waits until everything nearer is done, and is left out if a hit came before it.
      do {
        if (depth == 0) return;
        --depth;
        node = waitingFar[depth].node, enter = waitingFar[depth].enter;
      } while (enter > limit);
    }
  }

  void Finish() {
    for (int i = 0; i < waiting; ++i)
      if (meshes[i].first <= limit) RayMesh(*meshes[i].second);
  }

  // Where along the ray it enters the bounds, if it does before the nearest hit so far.
  bool Enters(const btDbvtVolume& volume, float& enter) const {
    return slab.Enters(volume.Mins(), volume.Maxs(), limit, enter);
  }

  void Visit(const btBroadphaseProxy& proxy, float enter) {
    if (result.m_closestHitFraction == 0) return;
    auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
    PhysicsCollider* collider = bullet::ColliderOf(object);
    if (!collider || !result.filter.Accepts(*collider)) return;
    if (!collider->isMesh()) {
      // A solid holding the ray's start is not seen; that is asked only of a solid the ray meets.
      auto entry = collider->RayEntry(result.origin, result.direction, limit);
      if (entry && !collider->Contains(result.origin)) result.Add(*collider, *entry);
    } else if (waiting < static_cast<int>(meshes.size())) {
      // Kept nearest first.
      int i = waiting++;
      for (; i > 0 && meshes[i - 1].first > enter; --i) meshes[i] = meshes[i - 1];
      meshes[i] = {enter, object};
    } else {
      RayMesh(*object);
    }
    limit = result.length * result.m_closestHitFraction;
  }

  void RayMesh(btCollisionObject& object) {
    if (result.m_closestHitFraction == 0) return;
    MeshRayCallback part(result, result.m_closestHitFraction);
    btVector3 end = from + (to - from) * part.reach;
    if (const HeightGrid* grid = bullet::ColliderOf(&object)->heightGrid()) {
      // The segment in the mesh's space, as Bullet takes it there.
      btTransform toMesh = object.getWorldTransform().inverse();
      GridRayCallback cells(toMesh * from, toMesh * end, part, object);
      grid->Raycast(cells);
    } else {
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), end), &object,
                                      object.getCollisionShape(), object.getWorldTransform(), part);
    }
    limit = result.length * result.m_closestHitFraction;
  }

  RayCallback& result;
  btVector3 from, to;
  RaySlab slab;
  // How far along the ray the nearest hit so far lies: the whole ray until one is found.
  float limit;
  std::array<std::pair<float, btCollisionObject*>, 4> meshes;
  int waiting = 0;
};

struct CastCallback : btCollisionWorld::ConvexResultCallback {
  CastCallback(const QueryFilter& filter, const std::vector<PhysicsCollider*>& startInside, float length, bool all)
      : filter(filter), startInside(startInside), length(length), collector(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    PhysicsCollider* c = bullet::ColliderOf(proxy);
    return c && filter.Accepts(*c) && !std::binary_search(startInside.begin(), startInside.end(), c);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    PhysicsHit hit{bullet::ToGlm(result.m_hitPointLocal), glm::normalize(bullet::ToGlm(n)),
                   result.m_hitFraction * length, bullet::ColliderOf(result.m_hitCollisionObject)};
    m_closestHitFraction = collector.Add(hit, result.m_hitFraction);
    return m_closestHitFraction;
  }

  const QueryFilter& filter;
  const std::vector<PhysicsCollider*>& startInside;  // sorted
  float length;
  HitCollector collector;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const QueryFilter& filter, const btCollisionObject* probe, float tolerance)
      : filter(filter), probe(probe), tolerance(tolerance) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    PhysicsCollider* c = bullet::ColliderOf(proxy);
    if (!c || !filter.Accepts(*c)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (meshes && IsTriangleMesh(*object)) {
      meshes->push_back(object);
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() <= -tolerance) {
      const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                         : a->getCollisionObject();
      found.push_back(bullet::ColliderOf(other));
    }
    return 0;
  }

  const QueryFilter& filter;
  const btCollisionObject* probe;
  float tolerance;
  std::vector<PhysicsCollider*> found;
  std::vector<const btCollisionObject*>* meshes = nullptr;  // set aside to be answered apart
};

QueryFilter MakeFilter(LayerMask mask, TriggerQuery triggers) {
  return QueryFilter{mask, triggers == TriggerQuery::Collide, nullptr};
}

std::optional<PhysicsHit> First(std::vector<PhysicsHit> hits) {
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace

std::vector<PhysicsHit> PhysicsScene::RayHits(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                              const QueryFilter& filter, bool all) const {
  float norm = glm::length(direction);
  float length = std::min(maxDistance, kMaxQueryDistance);
  if (!(norm > 1e-8f) || !(length > 0)) return {};
  glm::vec3 dir = direction / norm;
  RayCallback callback(filter, origin, dir, length, all);
  btVector3 from = bullet::ToBt(origin), to = bullet::ToBt(origin + dir * length);
  RayWalk walk(callback, from, to);
  // The moving colliders' tree first: a character struck there shortens the walk through the level.
  const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world_->getBroadphase());
  walk.Walk(broadphase.m_sets[0]);
  walk.Walk(broadphase.m_sets[1]);
  walk.Finish();
  return callback.collector.Take();
}

std::vector<PhysicsHit> PhysicsScene::ShapeCastHits(const btConvexShape& shape, glm::vec3 from, glm::quat rotation,
                                                    glm::vec3 direction, float maxDistance,
                                                    const QueryFilter& filter, bool all) const {
  float norm = glm::length(direction);
  float length = std::min(maxDistance, kMaxQueryDistance);
  if (!(norm > 1e-8f) || !(length > 0)) return {};
  glm::vec3 dir = direction / norm;
  std::vector<PhysicsCollider*> startInside = Overlapping(shape, from, rotation, filter, kStartOverlapTolerance);
  std::sort(startInside.begin(), startInside.end());
  CastCallback callback(filter, startInside, length, all);
  world_->convexSweepTest(&shape, bullet::ToBt(from, rotation), bullet::ToBt(from + dir * length, rotation),
                          callback);
  return callback.collector.Take();
}

std::vector<PhysicsCollider*> PhysicsScene::Overlapping(const btConvexShape& shape, glm::vec3 position, glm::quat rotation,
                                                 const QueryFilter& filter, float tolerance) const {
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(bullet::ToBt(position, rotation));
  OverlapCallback callback(filter, &probe, tolerance);
  // A sphere meets a mesh exactly by the triangles' closest points; Bullet would work out contacts with all
  // the triangles under it.
  std::vector<const btCollisionObject*> meshes;
  const bool sphere = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (sphere) callback.meshes = &meshes;
  world_->contactTest(&probe, callback);
  for (const btCollisionObject* mesh : meshes)
    if (SphereSinksIntoMesh(*mesh, position, static_cast<const btSphereShape&>(shape).getRadius(), tolerance))
      callback.found.push_back(bullet::ColliderOf(mesh));
  std::vector<PhysicsCollider*> found = std::move(callback.found);
  std::sort(found.begin(), found.end(), [](const PhysicsCollider* a, const PhysicsCollider* b) { return a->id() < b->id(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::optional<PhysicsHit> PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) const {
  return First(RayHits(origin, direction, maxDistance, MakeFilter(mask, triggers), false));
}

std::optional<PhysicsHit> PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers,
                                                const std::function<bool(const PhysicsCollider&)>& counts) const {
  QueryFilter filter = MakeFilter(mask, triggers);
  filter.counts = &counts;
  return First(RayHits(origin, direction, maxDistance, filter, false));
}

std::vector<PhysicsHit> PhysicsScene::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, TriggerQuery triggers) const {
  return RayHits(origin, direction, maxDistance, MakeFilter(mask, triggers), true);
}

std::optional<PhysicsHit> PhysicsScene::Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask,
                                                 TriggerQuery triggers) const {
  return First(RayHits(start, end - start, glm::length(end - start), MakeFilter(mask, triggers), false));
}

std::optional<PhysicsHit> PhysicsScene::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, LayerMask mask, TriggerQuery triggers) const {
  btSphereShape sphere(std::max(radius, kMinCastRadius));
  return First(ShapeCastHits(sphere, origin, glm::quat(1, 0, 0, 0), direction, maxDistance,
                             MakeFilter(mask, triggers), false));
}

std::vector<PhysicsHit> PhysicsScene::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                    float maxDistance, LayerMask mask, TriggerQuery triggers) const {
  btSphereShape sphere(std::max(radius, kMinCastRadius));
  return ShapeCastHits(sphere, origin, glm::quat(1, 0, 0, 0), direction, maxDistance, MakeFilter(mask, triggers),
                       true);
}

std::optional<PhysicsHit> PhysicsScene::CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius,
                                                    glm::vec3 direction, float maxDistance, LayerMask mask,
                                                    TriggerQuery triggers) const {
  glm::vec3 axis = point2 - point1;
  float length = glm::length(axis);
  glm::quat rotation = length > 1e-6f ? glm::rotation(glm::vec3(0, 1, 0), axis / length) : glm::quat(1, 0, 0, 0);
  btCapsuleShape capsule(std::max(radius, kMinCastRadius), length);
  return First(ShapeCastHits(capsule, (point1 + point2) * 0.5f, rotation, direction, maxDistance,
                             MakeFilter(mask, triggers), false));
}

std::vector<PhysicsCollider*> PhysicsScene::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                   TriggerQuery triggers) const {
  btSphereShape sphere(std::max(radius, kMinCastRadius));
  return Overlapping(sphere, center, glm::quat(1, 0, 0, 0), MakeFilter(mask, triggers), 0);
}

}  // namespace platform
