/*
 * Ties the Collider and Rigidbody components to the physics scene. Changed colliders wait in
 * changed_ until SyncTransforms pushes them and the bodies into the scene, which happens at frame
 * start, before each step and before each query. FixedStepEnd then steps the scene, writes the
 * results back to the bodies and turns the scene's events into hook calls on the game objects
 * involved. Query results travel the other way: each physics hit is mapped to its owning
 * component, and hits without a living owner are dropped.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <exception>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

namespace {

// The owner is stored as an untyped pointer and the cast checks nothing, so whatever is set as
// owner in this scene must be a Collider.
Collider* OwnerOf(const PhysicsCollider* collider) {
  return collider ? static_cast<Collider*>(collider->owner()) : nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  // A collider whose component is destroyed leaves queries at once, before its destroy hook runs.
  scene_.SetOwnerCheck([](const void* owner) { return static_cast<const Collider*>(owner)->alive(); });
}

// Does not look at queued_ itself, so a second call before the next sync would list the collider
// twice.
void PhysicsWorld::Queue(Collider& collider) {
  collider.queued_ = true;
  changed_.push_back(&collider);
}

// changed_ holds plain pointers, so a collider must be taken out before it is freed; the flag
// saves searching the list when it is not there.
void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.queued_) std::erase(changed_, &collider);
  collider.queued_ = false;
}

void PhysicsWorld::Unregister(Rigidbody& body) { std::erase(bodies_, &body); }

void PhysicsWorld::SyncTransforms() {
  // Index loop: a sync may move another collider.
  for (size_t i = 0; i < changed_.size(); ++i) {
    // Cleared before Sync, so a collider changed again meanwhile can queue anew. Entries appended
    // during the loop are reached in the same pass, as size() is read each time.
    changed_[i]->queued_ = false;
    changed_[i]->Sync();
  }
  changed_.clear();
  for (Rigidbody* b : bodies_) b->Sync();
}

void PhysicsWorld::FrameStart() { SyncTransforms(); }

// The order matters: the step has to see the current transforms, and the bodies are written back
// before events are raised, so hooks find the poses the step produced.
void PhysicsWorld::FixedStepEnd() {
  SyncTransforms();
  scene_.Step(world_.time().fixedDeltaTime());
  for (Rigidbody* b : bodies_) b->WriteBack();

  // Handles first: a handler may destroy or disable what a later event names.
  std::vector<PendingEvent> pending;
  pending.reserve(scene_.events().size());
  for (const PhysicsEvent& e : scene_.events()) {
    Collider* a = OwnerOf(e.a);
    Collider* b = OwnerOf(e.b);
    // An event is passed on only if both sides belong to a component.
    if (a && b) pending.push_back({e.kind, Ref<Collider>(a), Ref<Collider>(b), e.point, e.normal});
  }
  for (const PendingEvent& e : pending)
    if (e.a && e.b) Raise(e);
}

// Tells a's side first, then b's. The handles are tested again in between, because a hook on a's
// side may have destroyed either collider.
void PhysicsWorld::Raise(const PendingEvent& e) {
  Collider& a = *e.a;
  Collider& b = *e.b;
  switch (e.kind) {
    case PhysicsEventKind::TriggerEnter:
      DeliverAround(a, "OnTriggerEnter", [&](Behaviour& c) { c.OnTriggerEnter(b); });
      if (e.a && e.b) DeliverAround(b, "OnTriggerEnter", [&](Behaviour& c) { c.OnTriggerEnter(a); });
      break;
    case PhysicsEventKind::TriggerStay:
      DeliverAround(a, "OnTriggerStay", [&](Behaviour& c) { c.OnTriggerStay(b); });
      if (e.a && e.b) DeliverAround(b, "OnTriggerStay", [&](Behaviour& c) { c.OnTriggerStay(a); });
      break;
    case PhysicsEventKind::TriggerExit:
      DeliverAround(a, "OnTriggerExit", [&](Behaviour& c) { c.OnTriggerExit(b); });
      if (e.a && e.b) DeliverAround(b, "OnTriggerExit", [&](Behaviour& c) { c.OnTriggerExit(a); });
      break;
    case PhysicsEventKind::CollisionEnter: {
      // Both collisions are built before the first hook runs, so what b's side is told does not
      // depend on what a's hooks do.
      Collision forA{e.b, b.attachedRigidbody(), {e.point, e.normal}};
      // The scene's normal points from b towards a, so it is flipped for b. For a box a resting on
      // a floor b, a gets (0, 1, 0) and b gets (0, -1, 0).
      Collision forB{e.a, a.attachedRigidbody(), {e.point, -e.normal}};
      DeliverAround(a, "OnCollisionEnter", [&](Behaviour& c) { c.OnCollisionEnter(forA); });
      if (e.a && e.b) DeliverAround(b, "OnCollisionEnter", [&](Behaviour& c) { c.OnCollisionEnter(forB); });
      break;
    }
  }
}

// Calls the hook on the collider's own object and then on its body's object. With the collider on
// a child and the body on its parent, both are told; with both on one object the second handle
// stays empty, so the hook does not run twice.
void PhysicsWorld::DeliverAround(Collider& collider, const char* hookName,
                                 const std::function<void(Behaviour&)>& hook) {
  // Looked up before the first delivery, since those hooks may destroy the collider or its body.
  Ref<Rigidbody> body = collider.attachedRigidbody();
  Ref<GameObject> bodyObject = body && &body->gameObject() != &collider.gameObject()
                                   ? Ref<GameObject>(body->gameObject())
                                   : Ref<GameObject>();
  Deliver(collider.gameObject(), hookName, hook);
  if (bodyObject) Deliver(*bodyObject, hookName, hook);
}

// Checks the object again before each component, so delivery stops as soon as a hook destroys or
// deactivates it.
void PhysicsWorld::Deliver(GameObject& object, const char* hookName, const std::function<void(Behaviour&)>& hook) {
  Ref<GameObject> target(object);
  // Index loop: a hook may add components.
  for (std::size_t i = 0; target && target->activeInHierarchy() && i < target->components().size(); ++i) {
    Behaviour& c = *target->components()[i];
    if (!c.alive()) continue;
    // A throwing hook is logged and the loop goes on, so one faulty component does not keep the
    // event from the others.
    try {
      hook(c);
    } catch (const std::exception& ex) {
      world_.log().Error(std::string(hookName) + " of " + c.type().name + " on '" + c.name() + "': " + ex.what());
    } catch (...) {
      world_.log().Error(std::string(hookName) + " of " + c.type().name + " on '" + c.name() + "' failed");
    }
  }
}

// Returns nothing when the collider has no owner or the owner is destroyed. The two empty fields
// are filled in below.
std::optional<RaycastHit> PhysicsWorld::ToHit(const PhysicsHit& hit) const {
  Collider* owner = OwnerOf(hit.collider);
  if (!owner || !owner->alive()) return std::nullopt;
  RaycastHit out{hit.point, hit.normal, hit.distance, Ref<Collider>(owner), owner->attachedRigidbody(), {}, {}};
  // The body's transform wins over the collider's: hitting a wheel whose body sits on the car
  // reports the car, while the wheel is still found through the collider.
  out.transform = out.rigidbody ? Ref<Transform>(out.rigidbody->transform()) : Ref<Transform>(owner->transform());
  out.root = Ref<Transform>(owner->transform().root());
  return out;
}

std::optional<RaycastHit> PhysicsWorld::First(const std::optional<PhysicsHit>& hit) const {
  return hit ? ToHit(*hit) : std::nullopt;
}

// Keeps the scene's order and leaves out hits that have no living owner.
std::vector<RaycastHit> PhysicsWorld::All(const std::vector<PhysicsHit>& hits) const {
  std::vector<RaycastHit> out;
  for (const PhysicsHit& h : hits)
    if (auto hit = ToHit(h)) out.push_back(*hit);
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
  // Queries sync first, so a transform changed since the last step is seen where it is now.
  SyncTransforms();
  return First(scene_.Raycast(origin, direction, maxDistance, mask, triggers));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers, const std::function<bool(const Collider&)>& counts) {
  SyncTransforms();
  // Captures `counts` by reference, so it is good only for the length of this call.
  std::function<bool(const PhysicsCollider&)> owned = [&](const PhysicsCollider& c) {
    const Collider* owner = OwnerOf(&c);
    // A collider without a component is refused inside the query, so the ray goes on to whatever
    // lies behind it.
    return owner && counts(*owner);
  };
  return First(scene_.Raycast(origin, direction, maxDistance, mask, triggers, owned));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(vec3 origin, vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerQuery triggers) {
  SyncTransforms();
  return All(scene_.RaycastAll(origin, direction, maxDistance, mask, triggers));
}

std::optional<RaycastHit> PhysicsWorld::Linecast(vec3 start, vec3 end, LayerMask mask, TriggerQuery triggers) {
  SyncTransforms();
  return First(scene_.Linecast(start, end, mask, triggers));
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(vec3 origin, float radius, vec3 direction, float maxDistance,
                                                   LayerMask mask, TriggerQuery triggers) {
  SyncTransforms();
  return First(scene_.SphereCast(origin, radius, direction, maxDistance, mask, triggers));
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(vec3 origin, float radius, vec3 direction, float maxDistance,
                                                    LayerMask mask, TriggerQuery triggers) {
  SyncTransforms();
  return All(scene_.SphereCastAll(origin, radius, direction, maxDistance, mask, triggers));
}

std::optional<RaycastHit> PhysicsWorld::CapsuleCast(vec3 point1, vec3 point2, float radius, vec3 direction,
                                                    float maxDistance, LayerMask mask, TriggerQuery triggers) {
  SyncTransforms();
  return First(scene_.CapsuleCast(point1, point2, radius, direction, maxDistance, mask, triggers));
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(vec3 center, float radius, LayerMask mask,
                                                       TriggerQuery triggers) {
  SyncTransforms();
  std::vector<Ref<Collider>> out;
  // Gives out handles in the scene's order, so a caller can tell when a collider has been
  // destroyed since the query.
  for (PhysicsCollider* c : scene_.OverlapSphere(center, radius, mask, triggers))
    if (Collider* owner = OwnerOf(c); owner && owner->alive()) out.emplace_back(owner);
  return out;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // The ignore is recorded on the physics colliders, so the call has an effect only once both
  // components have one.
  if (a.physics_ && b.physics_) scene_.IgnoreCollision(*a.physics_, *b.physics_, ignore);
}

void PhysicsWorld::IgnoreCollision(Collider& collider, Transform& root, bool ignore) {
  // The collider may itself sit below root, so it is left out of its own list.
  for (auto& other : root.gameObject().GetComponentsInChildren<Collider>(true))
    if (other.get() != &collider) IgnoreCollision(collider, *other, ignore);
}

}  // namespace platform
