#include "platform/physics/physics_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_collider.h"
#include "platform/physics/physics_scene.h"

namespace platform {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
// How far a capsule may be from where its last depenetration started and still be taken to stand there:
// a tenth of the overlap that counts as none.
constexpr float kSettledDrift = 1e-5f;
constexpr float kProbeOffset = 0.02f;
constexpr float kProbeHeight = 0.1f;
constexpr float kContactEpsilon = 1e-3f;
// Room round the box a resting capsule's move looks into, for the rounding of the sweeps.
constexpr glm::vec3 kRestPad{0.01f};

glm::vec3 Horizontal(glm::vec3 v) { return {v.x, 0, v.z}; }

// A move with no sideways part that only presses down: one sweep straight down, nothing else.
bool PressesDown(glm::vec3 motion) { return motion.x * motion.x + motion.z * motion.z <= 1e-12f && motion.y < 0; }

// The closest sweep hit that moves into a surface; grazing and separating contacts do not block.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const QueryFilter& filter, glm::vec3 direction)
      : filter(filter), direction(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    PhysicsCollider* c = bullet::ColliderOf(proxy);
    return c && filter.Accepts(*c);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
    glm::vec3 normal = bullet::ToGlm(n);
    if (glm::dot(normal, direction) < -1e-4f && result.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = result.m_hitFraction;
      hitNormal = glm::normalize(normal);
      hitPoint = bullet::ToGlm(result.m_hitPointLocal);
      collider = bullet::ColliderOf(result.m_hitCollisionObject);
    }
    return m_closestHitFraction;
  }

  const QueryFilter& filter;
  glm::vec3 direction;
  glm::vec3 hitNormal{0};
  glm::vec3 hitPoint{0};
  PhysicsCollider* collider = nullptr;
};

// The deepest overlap of the capsule and the way out of it. Another character never shoves this one out:
// one placed into it from outside (a network copy catching up) would push it along frame after frame;
// the sweeps still stop it walking into one.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const QueryFilter& filter, const btCollisionObject* self)
      : filter(filter), self(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    PhysicsCollider* c = bullet::ColliderOf(proxy);
    return c && !c->controller() && filter.Accepts(*c);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < deepest) {
      deepest = cp.getDistance();
      push = bullet::ToGlm(cp.m_normalWorldOnB);
      if (a->getCollisionObject() != self) push = -push;
    }
    return 0;
  }

  const QueryFilter& filter;
  const btCollisionObject* self;
  float deepest = 0;
  glm::vec3 push{0};
};

}  // namespace

PhysicsController::PhysicsController(PhysicsScene& scene, glm::vec3 position)
    : scene_(&scene), position_(position) {
  collider_ = &scene.CreateCollider(CapsuleGeometry{center_, radius_, height_, 1}, Pose{position_});
  collider_->controller_ = this;
  btRigidBody& o = *collider_->object_;
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  o.forceActivationState(DISABLE_DEACTIVATION);
  collider_->RefreshInWorld();
}

PhysicsController::~PhysicsController() { collider_->controller_ = nullptr; }

void PhysicsController::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  UpdateShape();
}

void PhysicsController::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  UpdateShape();
}

void PhysicsController::SetCenter(glm::vec3 center) {
  center_ = center;
  UpdateShape();
}

void PhysicsController::UpdateShape() {
  settled_.valid = false;
  rest_.valid = false;
  collider_->SetShape(CapsuleGeometry{center_, radius_, height_, 1});
}

void PhysicsController::SetEnabled(bool enabled) {
  settled_.valid = false;
  rest_.valid = false;
  enabled_ = enabled;
  collider_->SetEnabled(enabled);
}

void PhysicsController::SetPosition(glm::vec3 position) {
  position_ = position;
  Place(true);
}

void PhysicsController::Place(bool teleport) {
  collider_->pose_ = Pose{position_};
  collider_->PlaceObject(teleport);
}

bool PhysicsController::Walkable(glm::vec3 normal) const {
  return normal.y >= std::cos(glm::radians(slopeLimit)) - 1e-5f;
}

CollisionFlags PhysicsController::Move(glm::vec3 motion, float deltaTime) {
  hits_.clear();
  if (!enabled_) {
    flags_ = CollisionFlags::None;
    velocity_ = glm::vec3(0);
    return flags_;
  }
  glm::vec3 start = position_;
  if (!StaysAtRest(motion)) {
    Depenetrate();
    glm::vec3 from = position_;
    glm::vec3 horizontal = Horizontal(motion);
    bool canStep = stepOffset > 0 && isGrounded() && motion.y <= 0 && glm::dot(horizontal, horizontal) > 1e-12f;
    Attempt attempt = Run(motion, canStep ? stepOffset : 0);
    if (canStep) {
      // A step that lands on a slope too steep, or climbs higher than the step offset, is not taken;
      // nor one that gets less far than walking on would, as under a low ceiling.
      bool refused = attempt.stepRefused || attempt.end.y - from.y > stepOffset + 1e-3f;
      if (refused || Has(attempt.flags, CollisionFlags::Sides)) {
        auto progress = [&](const Attempt& a) { return glm::length(Horizontal(a.end - from)); };
        Attempt plain = Run(motion, 0);
        if (refused || progress(plain) > progress(attempt) + 1e-4f) attempt = std::move(plain);
      }
    }
    position_ = attempt.end;
    flags_ = attempt.flags;
    hits_ = std::move(attempt.hits);
    Place(false);
    RememberRest(start, from, motion);
  }
  velocity_ = deltaTime > 0 ? (position_ - start) / deltaTime : glm::vec3(0);
  return flags_;
}

bool PhysicsController::StaysAtRest(glm::vec3 motion) {
  if (!rest_.valid || !PressesDown(motion) || skinWidth != rest_.skinWidth || -motion.y < rest_.reach) return false;
  glm::vec3 drift = position_ - rest_.from;
  if (glm::dot(drift, drift) > kSettledDrift * kSettledDrift) return false;
  Around(rest_.boundsMin, rest_.boundsMax, true, aroundNow_);
  if (aroundNow_ != rest_.around) return false;
  // The ground holds the capsule at its height wherever within the drift it started.
  glm::vec3 end = rest_.to + Horizontal(drift);
  flags_ = rest_.flags;
  hits_ = rest_.hits;
  for (PhysicsControllerHit& hit : hits_) hit.moveLength = -motion.y;
  if (end != position_) {
    position_ = end;
    Place(false);
  }
  return true;
}

void PhysicsController::RememberRest(glm::vec3 start, glm::vec3 from, glm::vec3 motion) {
  rest_.valid = PressesDown(motion) && isGrounded();
  if (!rest_.valid) return;
  rest_.from = start;
  rest_.to = position_;
  // The ground lies this far below where the sweep began; a press as deep or deeper meets it there.
  rest_.reach = from.y - position_.y + kContactEpsilon;
  rest_.skinWidth = skinWidth;
  rest_.flags = flags_;
  rest_.hits = hits_;
  // What the depenetration searched, the skin capsule swept down to the ground, and the rays under its contact.
  float skin = collider_->radius_ + std::max(skinWidth, 0.0f);
  glm::vec3 half(skin, collider_->halfSegment_ + skin, skin);
  glm::vec3 top = from + center_ + half + kRestPad;
  glm::vec3 bottom = from + center_ - half - kUp * (rest_.reach + kProbeHeight) - kRestPad;
  rest_.boundsMin = glm::min(settled_.boundsMin, bottom);
  rest_.boundsMax = glm::max(settled_.boundsMax, top);
  Around(rest_.boundsMin, rest_.boundsMax, true, rest_.around);
}

void PhysicsController::Depenetrate() {
  // Resting on the ground, a capsule's sweeps leave it a hair from where it was each move.
  glm::vec3 drift = position_ - settled_.from;
  if (settled_.valid && glm::dot(drift, drift) <= kSettledDrift * kSettledDrift) {
    Around(settled_.boundsMin, settled_.boundsMax, false, aroundNow_);
    if (aroundNow_ == settled_.around) {
      if (settled_.to != settled_.from) {
        position_ = settled_.to + drift;
        Place(false);
      }
      return;
    }
  }
  settled_.valid = true;
  settled_.from = position_;
  btCollisionObject* self = collider_->object_.get();
  btVector3 searchedMin, searchedMax;
  self->getCollisionShape()->getAabb(self->getWorldTransform(), searchedMin, searchedMax);
  QueryFilter filter{kAllLayers, false, collider_};
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    if (i > 0) {
      btVector3 min, max;
      self->getCollisionShape()->getAabb(self->getWorldTransform(), min, max);
      searchedMin.setMin(min);
      searchedMax.setMax(max);
    }
    OverlapCallback overlap(filter, self);
    scene_->world_->contactTest(self, overlap);
    if (overlap.deepest > -1e-4f) break;
    position_ += overlap.push * (-overlap.deepest + 1e-3f);
    Place(false);
  }
  settled_.to = position_;
  settled_.boundsMin = bullet::ToGlm(searchedMin);
  settled_.boundsMax = bullet::ToGlm(searchedMax);
  Around(settled_.boundsMin, settled_.boundsMax, false, settled_.around);
}

void PhysicsController::Around(glm::vec3 boundsMin, glm::vec3 boundsMax, bool controllers,
                               StandingColliders& out) const {
  const std::function<bool(const PhysicsCollider&)> others = [](const PhysicsCollider& c) { return !c.controller(); };
  scene_->StandingIn(boundsMin, boundsMax, QueryFilter{kAllLayers, false, collider_, controllers ? nullptr : &others},
                     out);
}

PhysicsController::Attempt PhysicsController::Run(glm::vec3 motion, float step) {
  Attempt attempt;
  glm::vec3 pos = position_;

  float up = std::max(motion.y, 0.0f) + step;
  if (up > 0) {
    Sweep sweep = SweepCapsule(pos, kUp * up);
    pos = sweep.end;
    if (sweep.hit && motion.y > 0) {
      attempt.flags |= CollisionFlags::Above;
      Record(attempt, sweep, kUp, up);
    }
  }
  float climbed = step > 0 ? pos.y - position_.y : 0;

  glm::vec3 horizontal = Horizontal(motion);
  if (glm::dot(horizontal, horizontal) > 1e-12f) pos = Slide(pos, horizontal, attempt);

  float down = std::max(-motion.y, 0.0f) + climbed;
  if (down > 0) {
    Sweep sweep = SweepCapsule(pos, -kUp * down);
    pos = sweep.end;
    if (sweep.hit) {
      sweep.normal = SurfaceNormal(sweep, horizontal);
      attempt.flags |= CollisionFlags::Below;
      Record(attempt, sweep, -kUp, down);
      // A step is measured from the ground the move started on.
      float ground = position_.y + bottomOffset() - skinWidth;
      attempt.stepRefused = step > 0 && (sweep.point.y - ground > stepOffset + 1e-3f || !Walkable(sweep.normal));
    }
  }
  attempt.end = pos;
  return attempt;
}

glm::vec3 PhysicsController::Slide(glm::vec3 from, glm::vec3 motion, Attempt& attempt) {
  glm::vec3 pos = from;
  glm::vec3 remaining = motion;
  glm::vec3 firstPlane{0};
  bool havePlane = false;
  for (int i = 0; i < kSlideIterations; ++i) {
    float length = glm::length(remaining);
    if (length < 1e-6f) break;
    glm::vec3 direction = remaining / length;
    Sweep sweep = SweepCapsule(pos, remaining);
    pos = sweep.end;
    if (!sweep.hit) break;
    attempt.flags |= CollisionFlags::Sides;
    Record(attempt, sweep, direction, length);

    // Low walkable surfaces are slid up; walls, steep slopes and high edges only sideways.
    glm::vec3 plane = sweep.normal;
    float contactHeight = sweep.point.y - (pos.y + bottomOffset() - skinWidth);
    if (!Walkable(plane) || contactHeight > stepOffset + 1e-3f) {
      plane = Horizontal(plane);
      if (glm::dot(plane, plane) < 1e-12f) break;
      plane = glm::normalize(plane);
    }
    remaining = direction * (length - sweep.travel);
    remaining -= plane * glm::dot(remaining, plane);
    if (havePlane && glm::dot(remaining, firstPlane) < 0) {
      glm::vec3 crease = glm::cross(firstPlane, plane);
      if (glm::dot(crease, crease) < 1e-12f) break;
      crease = glm::normalize(crease);
      remaining = crease * glm::dot(remaining, crease);
    }
    if (!havePlane) firstPlane = plane, havePlane = true;
  }
  return pos;
}

PhysicsController::Sweep PhysicsController::SweepCapsule(glm::vec3 from, glm::vec3 delta) const {
  float length = glm::length(delta);
  if (length < 1e-7f) return Sweep{from, 0};
  glm::vec3 direction = delta / length;
  // The capsule grown by skinWidth meets surfaces while the capsule itself stays that far from them.
  btCapsuleShape skin(collider_->radius_ + std::max(skinWidth, 0.0f), collider_->halfSegment_ * 2);
  QueryFilter filter{kAllLayers, false, collider_};
  SweepCallback callback(filter, direction);
  btTransform a = bullet::ToBt(from + center_, glm::quat(1, 0, 0, 0));
  btTransform b = bullet::ToBt(from + center_ + delta, glm::quat(1, 0, 0, 0));
  scene_->world_->convexSweepTest(&skin, a, b, callback);
  if (!callback.collider) return Sweep{from + delta, length};
  float travel = std::clamp(callback.m_closestHitFraction * length - kContactEpsilon, 0.0f, length);
  return Sweep{from + direction * travel, travel, true, callback.hitPoint, callback.hitNormal, callback.collider};
}

glm::vec3 PhysicsController::SurfaceNormal(const Sweep& landing, glm::vec3 moveDirection) const {
  QueryFilter filter{kAllLayers, false, collider_};
  auto probe = [&](glm::vec3 offset, glm::vec3& normal) {
    glm::vec3 origin = landing.point + offset + kUp * kProbeHeight;
    auto hits = scene_->RayHits(origin, -kUp, kProbeHeight * 2, filter, false);
    if (hits.empty() || hits.front().collider != landing.collider) return false;
    normal = hits.front().normal;
    return true;
  };
  glm::vec3 normal = landing.normal;
  glm::vec3 toAxis = Horizontal(landing.end - landing.point);
  if (glm::length(toAxis) < 1e-3f) {
    if (probe(glm::vec3(0), normal)) return normal;
  } else if (probe(glm::normalize(toAxis) * kProbeOffset, normal)) {
    return normal;
  }
  // Over the edge of a step the face ahead carries the capsule.
  if (glm::length(moveDirection) > 1e-6f && probe(glm::normalize(moveDirection) * kProbeOffset, normal))
    return normal;
  return landing.normal;
}

void PhysicsController::Record(Attempt& attempt, const Sweep& sweep, glm::vec3 direction, float length) const {
  attempt.hits.push_back(PhysicsControllerHit{sweep.point, sweep.normal, direction, length, sweep.collider,
                                       sweep.collider ? sweep.collider->attachedBody() : nullptr});
}

}  // namespace platform
