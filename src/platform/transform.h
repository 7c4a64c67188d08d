#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class GameObject;
class Transform;

enum class Space { Self, World };

// Told when a transform's world pose may have changed, or its object's layer, so that what copies them (a
// collider in the physics scene) takes them again only then. Each watches one transform at a time and links
// the next watcher of it, so that telling them reads no list beside the transform.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  TransformWatcher() = default;
  // The link is the list's, not the watcher's: a copy watches nothing, one assigned over keeps its place.
  TransformWatcher(const TransformWatcher&) {}
  TransformWatcher& operator=(const TransformWatcher&) { return *this; }
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

// What left a transform's local pose behind (an animation that poses only the bones something reads) and
// brings it up to date the moment anything reads or writes that transform.
class PoseSource {
 public:
  virtual void PoseNow(Transform& bone) = 0;

 protected:
  ~PoseSource() = default;
};

// Aligned, with its fields in lines by use: a mark reads and writes the first line and the version; a clean
// read takes the first line and the world matrix or the line of the world rotation and scale; making the world
// pose again reads all three of its own and its parent's. The owner, seldom asked in those, ends it.
class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  const std::shared_ptr<Life>& life() const;

  // Hierarchy. Children keep their order; the topmost ancestor is the root.
  Transform* parent() const { return parent_; }
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  // A descendant by names separated by '/' ("Arm/Hand"), or none.
  Transform* Find(std::string_view path) const;
  // A descendant by child indices separated by '/' ("0/0/1"), or none.
  Transform* FindByIndexPath(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Moves this object under `parent` (none: to the top of its scene), as the last child.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // Appends a child to a tree that is not in the world yet (while building or copying one).
  GameObject& AdoptChild(std::unique_ptr<GameObject> child);

  // Local pose.
  vec3 localPosition() const {
    CatchUp();
    return localPosition_;
  }
  quat localRotation() const {
    CatchUp();
    return localRotation_;
  }
  vec3 localScale() const {
    CatchUp();
    return localScale_;
  }
  vec3 localEulerAngles() const;
  void SetLocalPosition(vec3 p);
  void SetLocalRotation(quat r);
  void SetLocalScale(vec3 s);
  void SetLocalEulerAngles(vec3 degrees);

  // World pose.
  vec3 position() const { return vec3(localToWorldMatrix()[3]); }
  quat rotation() const {
    localToWorldMatrix();
    return worldRotation_;
  }
  vec3 eulerAngles() const;
  vec3 lossyScale() const {
    localToWorldMatrix();
    return worldScale_;
  }
  void SetPosition(vec3 p);
  void SetRotation(quat r);
  void SetEulerAngles(vec3 degrees);
  void SetPositionAndRotation(vec3 p, quat r);

  vec3 forward() const;
  vec3 right() const;
  vec3 up() const;
  void SetForward(vec3 direction);

  void LookAt(vec3 target, vec3 worldUp = axis::up);
  void Translate(vec3 delta, Space relativeTo = Space::Self);
  void Rotate(vec3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(vec3 axisOf, float degrees, Space relativeTo = Space::Self);

  // Read far more often than made again (a bone read by a hit box, the ray and the animation): the clean read
  // stays in the caller.
  const glm::mat4& localToWorldMatrix() const {
    if (dirty_) MakeWorld();
    return world_;
  }
  glm::mat4 worldToLocalMatrix() const;
  vec3 TransformPoint(vec3 p) const;
  vec3 InverseTransformPoint(vec3 p) const;
  vec3 TransformDirection(vec3 d) const;  // rotation only
  vec3 InverseTransformDirection(vec3 d) const;
  vec3 TransformVector(vec3 v) const;  // rotation and scale
  vec3 InverseTransformVector(vec3 v) const;

  // Grows whenever this transform's world pose may have changed.
  uint64_t poseVersion() const { return version_; }

  // The local pose lags behind `source` (none: it is up to date), which poses it before it is next read or
  // written. The world pose of this transform and those below it counts as changed from then.
  void SetPoseSource(PoseSource* source);
  const PoseSource* poseSource() const { return poseSource_; }
  // Takes the pose it lags behind, if any, now.
  void CatchUp() const {
    if (poseSource_) TakePose();
  }

  // Told in the order they began to watch.
  void Watch(TransformWatcher& watcher);
  void Unwatch(TransformWatcher& watcher);
  void NotifyWatchers() const {
    for (TransformWatcher* w = watchers_; w;) {
      TransformWatcher* next = w->nextWatcher_;
      w->TransformChanged();
      w = next;
    }
  }

 private:
  friend class GameObject;
  friend class World;

  void MarkDirty() {
    if (!dirty_) MarkDirtyNow();
  }
  void MarkDirtyNow();
  void MakeWorld() const;
  void TakePose() const;
  std::vector<std::unique_ptr<GameObject>>* Siblings() const;

  // The first line: what a mark and every read look at.
  mutable bool dirty_ = true;
  // Some child may hold a clean pose. A child is dirty whenever this is (a pose is read parents first), so
  // while none has been read since the last mark, marking again need not visit them.
  mutable bool cleanChild_ = false;
  vec3 localScale_{1};
  // Set only while dirty_ is: a read of this pose or one below it makes the world pose, which asks first.
  mutable PoseSource* poseSource_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  TransformWatcher* watchers_ = nullptr;  // the first; each links the next
  // The world pose, made again from the parent's when read after a change; the third line starts with the
  // world rotation.
  mutable glm::mat4 world_{1};
  mutable quat worldRotation_{1, 0, 0, 0};
  quat localRotation_{1, 0, 0, 0};
  mutable vec3 worldScale_{1};
  vec3 localPosition_{0};
  mutable uint64_t version_ = 0;
  GameObject* owner_;
};

}  // namespace platform
