/*
 * Owns the Bullet world and everything placed in it, keyed by address, and runs the simulation
 * step. Colliders enter through AddToWorld and leave through RemoveFromWorld, which keep inWorld_,
 * Bullet and the deferred pairs in agreement. Adding or removing a body, or changing an ignore,
 * edits the collider first and then refreshes it in the world, since Bullet settles pairs and body
 * kinds on entry. Step forms the deferred pairs, simulates, hands the new poses to the colliders
 * and gathers events_, which last until the next Step.
 */
#include "platform/physics/physics_scene.h"

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_controller.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/deferred_pairs.h"
#include "platform/physics/physics_body.h"

namespace platform {

// Bullet pairs colliders as their bounds meet; only pairs that can raise an event or need a
// response are kept: static colliders never pair with each other, controllers and kinematic
// bodies meet solid colliders through their own sweeps, and ignoring colliders never pair.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsScene* scene = nullptr;

  // A solid kinematic collider against a solid static one passes the moving test but ends in
  // false, as neither is dynamic; make one of them a trigger and the pair is kept.
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    PhysicsCollider* a = bullet::ColliderOf(proxy0);
    PhysicsCollider* b = bullet::ColliderOf(proxy1);
    // A proxy with no collider behind it cannot be judged by these rules, so its pair is let
    // through.
    if (!a || !b) return true;
    if (!a->isMoving() && !b->isMoving()) return false;
    if (scene->IsIgnoring(*a, *b)) return false;
    if (a->isTrigger() || b->isTrigger()) return true;
    return a->isDynamic() || b->isDynamic();
  }
};

// world_ is built on the four members before it, which are declared earlier in the class and so
// outlive it. The cast to btDbvtBroadphase holds only while broadphase_ is created as that type.
PhysicsScene::PhysicsScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      pairFilter_(std::make_unique<PairFilter>()),
      tracker_(std::make_unique<ContactTracker>()),
      deferredPairs_(std::make_unique<DeferredPairs>(static_cast<btDbvtBroadphase&>(*broadphase_))) {
  pairFilter_->scene = this;
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  dispatcher_->setNearCallback(&ContactTracker::NearCallback);
  world_->setGravity(bullet::ToBt(gravity_));
  // Objects that do not move keep their bounds; whatever moves them updates the broadphase.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
  // Joints go first, while the bodies their constraints refer to still exist.
  RemoveJointsOf(nullptr);
  // The sets hold plain pointers to other colliders, so all are emptied before the first collider
  // is destroyed.
  for (auto& [key, collider] : colliders_) collider->ignored_.clear();
  controllers_.clear();
  colliders_.clear();
}

PhysicsCollider& PhysicsScene::CreateCollider(ColliderGeometry shape, const Pose& pose) {
  auto collider = std::unique_ptr<PhysicsCollider>(new PhysicsCollider(*this, nextId_++, std::move(shape), pose));
  PhysicsCollider& ref = *collider;
  // The map owns the collider on the heap, so the returned reference survives rehashing and ends
  // only when the entry is erased.
  colliders_.emplace(&ref, std::move(collider));
  return ref;
}

void PhysicsScene::DestroyCollider(PhysicsCollider& collider) {
  if (collider.body_) RemoveJointsOf(collider.body_.get());
  if (PhysicsController* controller = collider.controller_) {
    DestroyController(*controller);
    // DestroyController has already erased the collider too, so the reference is dead and must not
    // be used again.
    return;
  }
  colliders_.erase(&collider);
}

PhysicsBody& PhysicsScene::AddBody(PhysicsCollider& collider) {
  if (!collider.body_) {
    collider.body_ = std::unique_ptr<PhysicsBody>(new PhysicsBody(collider));
    collider.body_->Apply();
    // Bullet files a body as static or non-static when it is added, so the settings and pose come
    // before the refresh.
    collider.PlaceObject(true);
    collider.RefreshInWorld();
  }
  return *collider.body_;
}

// Keeps the collider and its Bullet object but turns that object back into a static one. A
// collider without a body is left alone.
void PhysicsScene::RemoveBody(PhysicsCollider& collider) {
  if (!collider.body_) return;
  // The joints are found by the body's address and refer to it, so they must go before the reset.
  RemoveJointsOf(collider.body_.get());
  collider.body_.reset();
  btRigidBody& o = *collider.object_;
  o.setMassProps(0, btVector3(0, 0, 0));
  // Zero mass alone does not clear the kinematic flag, so it is masked out here.
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                      btCollisionObject::CF_STATIC_OBJECT);
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  o.setLinearFactor(btVector3(1, 1, 1));
  o.setAngularFactor(1);
  // The plain setter leaves an object alone when its deactivation is disabled; the forced one
  // overrides that state.
  o.forceActivationState(ACTIVE_TAG);
  collider.PlaceObject(true);
  collider.RefreshInWorld();
}

PhysicsJoint& PhysicsScene::AddJoint(PhysicsBody& a, PhysicsBody& b, const JointSettings& settings) {
  joints_.push_back(std::unique_ptr<PhysicsJoint>(new PhysicsJoint(a, b, settings)));
  // The joined bodies do not collide with each other.
  world_->addConstraint(joints_.back()->constraint_.get(), true);
  return *joints_.back();
}

void PhysicsScene::RemoveJoint(PhysicsJoint& joint) {
  // Bullet holds a plain pointer to the constraint, so it must let go before the erase frees the
  // joint. The caller's reference is dead afterwards.
  world_->removeConstraint(joint.constraint_.get());
  std::erase_if(joints_, [&](const std::unique_ptr<PhysicsJoint>& j) { return j.get() == &joint; });
}

// Every joint of the body; every joint for none.
void PhysicsScene::RemoveJointsOf(const PhysicsBody* body) {
  // The predicate also does the unhooking: each joint it picks leaves the world just before
  // erase_if destroys it.
  std::erase_if(joints_, [&](const std::unique_ptr<PhysicsJoint>& j) {
    if (body && &j->a() != body && &j->b() != body) return false;
    world_->removeConstraint(j->constraint_.get());
    return true;
  });
}

PhysicsController& PhysicsScene::CreateController(glm::vec3 position) {
  auto controller = std::unique_ptr<PhysicsController>(new PhysicsController(*this, position));
  PhysicsController& ref = *controller;
  controllers_.emplace(&ref, std::move(controller));
  return ref;
}

void PhysicsScene::DestroyController(PhysicsController& controller) {
  // Read first, because the controller that holds this pointer is destroyed on the next line.
  PhysicsCollider* collider = controller.collider_;
  controllers_.erase(&controller);
  colliders_.erase(collider);
}

void PhysicsScene::IgnoreCollision(PhysicsCollider& a, PhysicsCollider& b, bool ignore) {
  // A collider paired with itself and a request that changes nothing both end here, which avoids a
  // needless refresh.
  if (&a == &b || IsIgnoring(a, b) == ignore) return;
  if (ignore) {
    a.ignored_.insert(&b);
    b.ignored_.insert(&a);
  } else {
    a.ignored_.erase(&b);
    b.ignored_.erase(&a);
  }
  // Bullet asks the filter when a pair is formed, so editing the sets alone would leave an
  // existing pair as it was.
  a.RefreshInWorld();
  b.RefreshInWorld();
}

bool PhysicsScene::IsIgnoring(const PhysicsCollider& a, const PhysicsCollider& b) const {
  // One lookup answers for both directions, since IgnoreCollision always writes both sets. The
  // cast only matches the set's key type.
  return a.ignored_.count(const_cast<PhysicsCollider*>(&b)) != 0;
}

void PhysicsScene::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(bullet::ToBt(gravity));
}

void PhysicsScene::Step(float dt) {
  events_.clear();
  // Written this way round so that NaN is turned away along with zero and negative times; the old
  // events are gone by then.
  if (!(dt > 0)) return;
  deferredPairs_->Pair();
  // With zero substeps allowed, Bullet takes one step of exactly dt: 0.02 advances the world by
  // 0.02, with no remainder carried over.
  world_->stepSimulation(dt, 0, dt);
  // Dynamic bodies carry their colliders, and whatever owns those reads the new poses.
  const auto& moving = world_->getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    const btRigidBody* object = moving[i];
    PhysicsCollider* collider = bullet::ColliderOf(object);
    // Sleeping bodies have not moved, so their colliders keep the pose they have.
    if (collider && collider->isDynamic() && object->isActive()) collider->TakeSimulatedPose();
  }
  tracker_->Collect(*dispatcher_, events_);
}

void PhysicsScene::AddToWorld(PhysicsCollider& collider) {
  if (collider.inWorld_ || !collider.object_) return;
  // Group and mask stay wide open because PairFilter takes the place of Bullet's own mask test.
  world_->addRigidBody(collider.object_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  collider.inWorld_ = true;
  deferredPairs_->Added(collider, *collider.object_);
}

void PhysicsScene::RemoveFromWorld(PhysicsCollider& collider) {
  if (!collider.inWorld_) return;
  // Must come before the removal, which destroys the object's broadphase proxy; AddToWorld mirrors
  // this by reporting after the proxy exists.
  deferredPairs_->Removed(*collider.object_);
  world_->removeRigidBody(collider.object_.get());
  collider.inWorld_ = false;
}

void PhysicsScene::MoveBounds(PhysicsCollider& collider) {
  // Outside the world there is no proxy to move; Bullet computes the bounds afresh when the object
  // is added.
  if (collider.inWorld_) deferredPairs_->Moved(*world_, collider, *collider.object_);
}

// All tests must pass, and the caller's `counts` runs last, so it sees only colliders the rest
// accepted. With the default mask, layer 2 gives bit 4, which the mask lacks, so the collider is
// refused.
bool QueryFilter::Accepts(const PhysicsCollider& c) const {
  if (&c == self) return false;
  if ((mask & LayerBit(c.layer())) == 0) return false;
  if (c.isTrigger() && !triggers) return false;
  if (!c.scene().OwnerAlive(c)) return false;
  if (self && self->scene().IsIgnoring(*self, c)) return false;
  return !counts || (*counts)(c);
}

}  // namespace platform
