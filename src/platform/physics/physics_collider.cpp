/*
 * Holds one shape of the scene as a Bullet rigid body and answers geometric questions about it.
 * Rebuild turns the given shape and scale into a kind, centre and sizes, or scaled triangles for a
 * mesh, and makes the Bullet shape from them. The pose is that of the object the collider sits on,
 * while Bullet holds the transform of the shape's centre: PlaceObject carries one into the other,
 * and TakeSimulatedPose brings it back. Bounds and point or ray queries work from the collider's
 * own pose and sizes, without asking Bullet.
 */
#include "platform/physics/physics_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/physics/bullet_math.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/shape_math.h"

namespace platform {

namespace {

constexpr float kMinDimension = 1e-4f;

glm::vec3 AxisVector(int direction) {
  glm::vec3 axis{0};
  axis[std::clamp(direction, 0, 2)] = 1;
  return axis;
}

}  // namespace

PhysicsCollider::PhysicsCollider(PhysicsScene& scene, int id, ColliderGeometry shape, const Pose& pose)
    : scene_(&scene), pose_(pose), id_(id), shape_(std::move(shape)) {
  Rebuild();
}

PhysicsCollider::~PhysicsCollider() {
  // The partners hold pointers back to this collider, which would dangle if left in their sets.
  for (PhysicsCollider* other : ignored_) other->ignored_.erase(this);
  scene_->RemoveFromWorld(*this);
  scene_->tracker_->Forget(*this);
  body_.reset();
  // Before the shape it points at.
  object_.reset();
}

void PhysicsCollider::SetShape(ColliderGeometry shape) {
  shape_ = std::move(shape);
  Rebuild();
}

void PhysicsCollider::SetScale(glm::vec3 scale) {
  scale_ = scale;
  Rebuild();
}

void PhysicsCollider::SetPose(const Pose& pose) {
  pose_ = pose;
  // Bullet derives a kinematic body's velocity from the difference between its interpolation
  // transform and its new one, so that old transform must survive the move for the body to push
  // what it meets.
  PlaceObject(!(body_ && body_->isKinematic()));
}

void PhysicsCollider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  ApplyTriggerFlag();
  RefreshInWorld();
}

void PhysicsCollider::ApplyTriggerFlag() {
  int flags = object_->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // With this flag Bullet still finds the overlaps but does not push the objects apart.
  object_->setCollisionFlags(trigger_ ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags);
}

void PhysicsCollider::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled_)
    scene_->AddToWorld(*this);
  else
    scene_->RemoveFromWorld(*this);
}

bool PhysicsCollider::isDynamic() const { return body_ && !body_->isKinematic(); }

bool PhysicsCollider::isMoving() const { return body_ != nullptr || controller_ != nullptr; }

glm::vec3 PhysicsCollider::worldCenter() const { return pose_.position + pose_.rotation * center_; }

glm::vec3 PhysicsCollider::capsuleAxis() const { return pose_.rotation * AxisVector(direction_); }

void PhysicsCollider::Rebuild() {
  // The collider leaves the world before anything changes, since the old Bullet mesh shape points
  // into the vectors cleared below.
  scene_->RemoveFromWorld(*this);
  // Sizes use the scale's magnitude, while centres and mesh vertices keep its sign: a scale of -1
  // on X mirrors the offset but leaves the half extent positive.
  glm::vec3 s = glm::abs(scale_);
  meshVertices_.clear();
  meshIndices_.clear();
  grid_.reset();
  if (auto* box = std::get_if<BoxGeometry>(&shape_)) {
    kind_ = Kind::Box;
    center_ = box->center * scale_;
    halfExtents_ = glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(kMinDimension));
  } else if (auto* sphere = std::get_if<SphereGeometry>(&shape_)) {
    kind_ = Kind::Sphere;
    center_ = sphere->center * scale_;
    // A sphere cannot stretch, so the largest axis counts: scale (1, 3, 2) turns radius 0.5 into
    // 1.5.
    radius_ = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), kMinDimension);
  } else if (auto* capsule = std::get_if<CapsuleGeometry>(&shape_)) {
    kind_ = Kind::Capsule;
    direction_ = std::clamp(capsule->direction, 0, 2);
    center_ = capsule->center * scale_;
    // The radius follows the larger scale of the two axes across the capsule; the one along it
    // affects the height alone.
    float radial = 0;
    for (int i = 0; i < 3; ++i)
      if (i != direction_) radial = std::max(radial, s[i]);
    radius_ = std::max(std::abs(capsule->radius) * radial, kMinDimension);
    float height = std::abs(capsule->height) * s[direction_];
    // Height 2 with radius 0.5 leaves a half segment of 0.5. A capsule no taller than its diameter
    // gets 0 and is in effect a sphere.
    halfSegment_ = std::max(0.0f, height * 0.5f - radius_);
  } else {
    const auto& mesh = std::get<MeshGeometry>(shape_);
    kind_ = Kind::Mesh;
    center_ = glm::vec3(0);
    meshVertices_.reserve(mesh.vertices.size());
    for (glm::vec3 v : mesh.vertices) meshVertices_.push_back(v * scale_);
    // Triangles naming missing vertices are dropped rather than trusted.
    int count = static_cast<int>(mesh.vertices.size());
    // One or two trailing indices that make no full triangle are left out.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      meshIndices_.insert(meshIndices_.end(), {a, b, c});
    }
    grid_ = HeightGrid::Find(meshVertices_, meshIndices_);
  }

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  switch (kind_) {
    case Kind::Box:
      shape = std::make_unique<btBoxShape>(bullet::ToBt(halfExtents_));
      break;
    case Kind::Sphere:
      shape = std::make_unique<btSphereShape>(radius_);
      break;
    case Kind::Capsule:
      // Bullet measures a capsule's height between the cap centres, hence twice halfSegment_ and
      // not the full height.
      if (direction_ == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius_, halfSegment_ * 2);
      else if (direction_ == 2)
        shape = std::make_unique<btCapsuleShapeZ>(radius_, halfSegment_ * 2);
      else
        shape = std::make_unique<btCapsuleShape>(radius_, halfSegment_ * 2);
      break;
    case Kind::Mesh:
      // With no valid triangle there may be no vertex to point at either, so the object gets a
      // shape that collides with nothing.
      if (meshIndices_.empty()) {
        shape = std::make_unique<btEmptyShape>();
      } else {
        // Bullet reads the triangles in place through these pointers and strides, so both vectors
        // must stay untouched for as long as the shape lives.
        meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(meshIndices_.size() / 3), meshIndices_.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(meshVertices_.size()), &meshVertices_[0].x, static_cast<int>(sizeof(glm::vec3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true);
      }
      break;
  }

  // The rigid body outlives a rebuild, keeping its user pointer and trigger flag; just its shape
  // is swapped. Its mass of zero leaves it static until a body's Apply changes that.
  if (!object_) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    object_ = std::make_unique<btRigidBody>(info);
    object_->setUserPointer(this);
    ApplyTriggerFlag();
  } else {
    object_->setCollisionShape(shape.get());
  }
  // The old shape is destroyed here, once the object points at the new one, and before the old
  // mesh array it refers to goes on the next line.
  btShape_ = std::move(shape);
  meshArray_ = std::move(meshArray);
  // Inertia and the sweep radius depend on the shape, so the body works them out again.
  if (body_) body_->Apply();
  // The centre may have moved with the shape or scale, which shifts the Bullet transform even
  // under an unchanged pose.
  PlaceObject(true);
  if (enabled_) scene_->AddToWorld(*this);
}

void PhysicsCollider::PlaceObject(bool teleport) {
  btTransform transform = bullet::ToBt(worldCenter(), pose_.rotation);
  object_->setWorldTransform(transform);
  if (teleport) {
    object_->setInterpolationWorldTransform(transform);
    object_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    object_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  if (isDynamic()) object_->activate(true);
  scene_->MoveBounds(*this);
}

void PhysicsCollider::TakeSimulatedPose() {
  const btTransform& t = object_->getWorldTransform();
  pose_.rotation = bullet::ToGlm(t.getRotation());
  // Reverses worldCenter. The rotation is taken first because the offset has to be turned by the
  // new one.
  pose_.position = bullet::ToGlm(t.getOrigin()) - pose_.rotation * center_;
}

void PhysicsCollider::RefreshInWorld() {
  // A collider outside the world stays out, or a refresh would put a disabled one in. For the
  // others, leaving and entering again makes their pairs form anew under the current flags.
  if (!inWorld_) return;
  scene_->RemoveFromWorld(*this);
  scene_->AddToWorld(*this);
}

Bounds PhysicsCollider::bounds() const {
  glm::vec3 c = worldCenter();
  switch (kind_) {
    case Kind::Box: {
      glm::mat3 r = glm::mat3_cast(pose_.rotation);
      glm::vec3 e{0};
      // Each column of r is a box axis in world space, and its absolute parts add up to the reach.
      // Half extents of 1 turned 45 degrees about Y reach 0.707 + 0.707 = 1.414 along X.
      for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * halfExtents_[i];
      return {c - e, c + e};
    }
    case Kind::Sphere:
      return {c - glm::vec3(radius_), c + glm::vec3(radius_)};
    case Kind::Capsule: {
      glm::vec3 half = capsuleAxis() * halfSegment_;
      glm::vec3 e = glm::abs(half) + glm::vec3(radius_);
      return {c - e, c + e};
    }
    case Kind::Mesh: {
      if (meshIndices_.empty()) return {pose_.position, pose_.position};
      // The box starts inside out so that the first vertex sets both corners; without triangles it
      // would stay so, hence the return above. Going by the indices leaves out vertices that no
      // triangle uses.
      Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
      for (int i : meshIndices_) b.Encapsulate(pose_.position + pose_.rotation * meshVertices_[i]);
      return b;
    }
  }
  return {c, c};
}

bool PhysicsCollider::Contains(glm::vec3 p) const {
  glm::vec3 c = worldCenter();
  switch (kind_) {
    case Kind::Box: {
      // In the box's own axes the test is a plain comparison with the half extents; a point on the
      // surface counts as inside.
      glm::vec3 local = glm::inverse(pose_.rotation) * (p - c);
      return glm::all(glm::lessThanEqual(glm::abs(local), halfExtents_));
    }
    case Kind::Sphere:
      return glm::length(p - c) <= radius_;
    case Kind::Capsule: {
      glm::vec3 half = capsuleAxis() * halfSegment_;
      return glm::length(p - shape_math::ClosestPointOnSegment(c - half, c + half, p)) <= radius_;
    }
    case Kind::Mesh:
      return false;
  }
  return false;
}

std::optional<shape_math::RayEntry> PhysicsCollider::RayEntry(glm::vec3 origin, glm::vec3 direction,
                                                              float maxDistance) const {
  glm::vec3 c = worldCenter();
  switch (kind_) {
    case Kind::Box: {
      glm::quat toLocal = glm::inverse(pose_.rotation);
      // Turning the ray into the box's axes keeps lengths, so maxDistance holds unchanged, but the
      // normal has to be turned back.
      auto hit = shape_math::RayBox(toLocal * (origin - c), toLocal * direction, halfExtents_, maxDistance);
      if (hit) hit->normal = pose_.rotation * hit->normal;
      return hit;
    }
    case Kind::Sphere:
      return shape_math::RaySphere(origin, direction, c, radius_, maxDistance);
    case Kind::Capsule: {
      glm::vec3 half = capsuleAxis() * halfSegment_;
      return shape_math::RayCapsule(origin, direction, c - half, c + half, radius_, maxDistance);
    }
    case Kind::Mesh:
      return std::nullopt;
  }
  return std::nullopt;
}

glm::vec3 PhysicsCollider::ClosestPoint(glm::vec3 p) const {
  glm::vec3 c = worldCenter();
  switch (kind_) {
    case Kind::Box: {
      glm::vec3 local = glm::inverse(pose_.rotation) * (p - c);
      return c + pose_.rotation * glm::clamp(local, -halfExtents_, halfExtents_);
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      // A sphere is handled as a capsule whose segment has no length.
      glm::vec3 half = kind_ == Kind::Capsule ? capsuleAxis() * halfSegment_ : glm::vec3(0);
      glm::vec3 q = shape_math::ClosestPointOnSegment(c - half, c + half, p);
      glm::vec3 d = p - q;
      float length = glm::length(d);
      // The division is reached when length exceeds radius_, which Rebuild keeps above zero. With
      // radius 1 and p 4 from the segment, d is scaled by 0.25.
      return length <= radius_ ? p : q + d * (radius_ / length);
    }
    case Kind::Mesh: {
      // The answer for a mesh without triangles. Otherwise each triangle is moved into world space
      // and measured, so the cost grows with the size of the mesh.
      glm::vec3 best = pose_.position;
      float bestSq = std::numeric_limits<float>::max();
      for (std::size_t i = 0; i + 2 < meshIndices_.size(); i += 3) {
        glm::vec3 a = pose_.position + pose_.rotation * meshVertices_[meshIndices_[i]];
        glm::vec3 b = pose_.position + pose_.rotation * meshVertices_[meshIndices_[i + 1]];
        glm::vec3 t = pose_.position + pose_.rotation * meshVertices_[meshIndices_[i + 2]];
        glm::vec3 q = shape_math::ClosestPointOnTriangle(p, a, b, t);
        float sq = glm::dot(q - p, q - p);
        if (sq < bestSq) bestSq = sq, best = q;
      }
      return best;
    }
  }
  return c;
}

}  // namespace platform
