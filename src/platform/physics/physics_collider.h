#pragma once
// A collider of the physics scene: a box, sphere, capsule or static triangle mesh with a pose.

#include <memory>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/physics/height_grid.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/shape_math.h"

class btCollisionShape;
class btRigidBody;
class btTriangleIndexVertexArray;

namespace platform {

class PhysicsScene;
class PhysicsController;

struct BoxGeometry {
  glm::vec3 center{0};
  glm::vec3 size{1};
  friend bool operator==(const BoxGeometry&, const BoxGeometry&) = default;
};

struct SphereGeometry {
  glm::vec3 center{0};
  float radius = 0.5f;
  friend bool operator==(const SphereGeometry&, const SphereGeometry&) = default;
};

// `height` includes both caps; `direction` is the local axis the capsule runs along (0 X, 1 Y, 2 Z).
struct CapsuleGeometry {
  glm::vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  friend bool operator==(const CapsuleGeometry&, const CapsuleGeometry&) = default;
};

// Level geometry: three indices per triangle; a triangle's front faces where (b - a) x (c - a) points.
// Rays see front faces only. Bodies on a mesh are always kinematic.
struct MeshGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  friend bool operator==(const MeshGeometry&, const MeshGeometry&) = default;
};

using ColliderGeometry = std::variant<BoxGeometry, SphereGeometry, CapsuleGeometry, MeshGeometry>;

class alignas(64) PhysicsCollider {
 public:
  PhysicsCollider(const PhysicsCollider&) = delete;
  PhysicsCollider& operator=(const PhysicsCollider&) = delete;
  ~PhysicsCollider();

  PhysicsScene& scene() const { return *scene_; }
  // Unique within the scene, in creation order.
  int id() const { return id_; }

  const ColliderGeometry& shape() const { return shape_; }
  void SetShape(ColliderGeometry shape);
  glm::vec3 scale() const { return scale_; }
  void SetScale(glm::vec3 scale);

  // The pose of the object the collider sits on; the shape's centre is offset from it.
  const Pose& pose() const { return pose_; }
  // A kinematic body moved this way pushes what it meets; anything else is placed there.
  void SetPose(const Pose& pose);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Whatever the caller ties to this collider; the scene never reads it.
  void* owner() const { return owner_; }
  void SetOwner(void* owner) { owner_ = owner; }

  PhysicsBody* attachedBody() const { return body_.get(); }
  PhysicsController* controller() const { return controller_; }
  // Moving colliders (with a body, or a controller's capsule) take part in contacts and triggers.
  bool isMoving() const;
  // With a body that the simulation moves.
  bool isDynamic() const;

  Bounds bounds() const;
  // The point of the collider nearest to p; p itself when inside.
  glm::vec3 ClosestPoint(glm::vec3 p) const;
  // Whether p lies inside the solid; never for meshes, which have no inside.
  bool Contains(glm::vec3 p) const;
  bool isMesh() const { return kind_ == Kind::Mesh; }
  // Where a ray from `origin` along the unit `direction` enters a box, sphere or capsule within
  // `maxDistance`; none for a miss, a ray starting inside, and meshes.
  std::optional<shape_math::RayEntry> RayEntry(glm::vec3 origin, glm::vec3 direction, float maxDistance) const;
  // A mesh that is a height grid (a terrain's), for rays to walk its cells; none for any other shape.
  const HeightGrid* heightGrid() const { return grid_ ? &*grid_ : nullptr; }

 private:
  friend class PhysicsScene;
  friend class PhysicsBody;
  friend class PhysicsController;
  friend class PhysicsJoint;
  friend class ContactTracker;

  enum class Kind { Box, Sphere, Capsule, Mesh };

  PhysicsCollider(PhysicsScene& scene, int id, ColliderGeometry shape, const Pose& pose);

  void Rebuild();
  void ApplyTriggerFlag();
  // Places the Bullet object; `teleport` also resets the motion Bullet derives for kinematic objects.
  void PlaceObject(bool teleport);
  // After a step, the pose from where the simulation left a dynamic body.
  void TakeSimulatedPose();
  glm::vec3 worldCenter() const;
  glm::vec3 capsuleAxis() const;
  void RefreshInWorld();

  // What a move, a ray's visit and a pair's test read of every collider lies first, within two cache lines;
  // the shape as given, the mesh and the ignored colliders after it.
  PhysicsScene* scene_;
  std::unique_ptr<btRigidBody> object_;
  std::unique_ptr<PhysicsBody> body_;
  PhysicsController* controller_ = nullptr;
  void* owner_ = nullptr;
  Pose pose_;
  int id_;
  int layer_ = 0;
  bool trigger_ = false;
  bool enabled_ = true;
  bool inWorld_ = false;
  // The shape with scale applied, in the collider's own space.
  Kind kind_ = Kind::Box;
  int direction_ = 1;
  glm::vec3 center_{0};
  glm::vec3 halfExtents_{0.5f};
  float radius_ = 0.5f;
  float halfSegment_ = 0;

  ColliderGeometry shape_;
  glm::vec3 scale_{1};
  std::vector<glm::vec3> meshVertices_;
  std::vector<int> meshIndices_;
  std::optional<HeightGrid> grid_;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray_;
  std::unique_ptr<btCollisionShape> btShape_;
  std::unordered_set<PhysicsCollider*> ignored_;
};

}  // namespace platform
