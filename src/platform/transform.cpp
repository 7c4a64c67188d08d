/*
 * Keeps a tree of poses and works out world poses lazily: a write to a local value marks the
 * transform and the clean part of its subtree dirty, and the next read of a world value rebuilds
 * matrix, rotation and scale together, parents first. Setters that take world values convert them
 * into the parent's space and go on through the local setters, which compare, store and mark. A
 * pose source may hold the local pose back, so reads and writes catch up with it first. Moving an
 * object in the tree moves its owning pointer between lists of siblings and tells the world.
 */
#include "platform/transform.h"

#include <algorithm>
#include <charconv>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace platform {

namespace {

// The product of two matrices whose last rows are 0, 0, 0, 1, as the full product sums it, without the terms
// that only add a zero.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 r;
  for (int j = 0; j < 3; ++j) r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
  // b[3][3] is 1, so a's translation comes in whole: with a unturned at (5, 0, 0), b at (1, 2, 0)
  // lands at (6, 2, 0).
  r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return r;
}

}  // namespace

const std::shared_ptr<Life>& Transform::life() const { return owner_->life(); }

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A negative index turns into a huge size_t, so at() throws for it just as for one past the end.
Transform& Transform::GetChild(int index) const { return children_.at(static_cast<size_t>(index))->transform(); }

// Goes down one name at a time and takes the first child that matches, without coming back to try
// a later one of the same name. An empty path gives this transform itself, and "Arm/" gives the
// same as "Arm".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& c : t->children_)
      if (c->name() == name) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

Transform* Transform::FindByIndexPath(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    int index = -1;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
    // The whole part must be a number in range: "2x" fails because parsing stops before the x, and
    // the empty part in "0//1" because there is nothing to parse.
    if (ec != std::errc() || ptr != part.data() + part.size() || index < 0 || index >= t->childCount()) return nullptr;
    t = &t->GetChild(index);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// The list that owns this object: the parent's children or the scene's roots, and null for a top
// object in no scene.
std::vector<std::unique_ptr<GameObject>>* Transform::Siblings() const {
  if (parent_) return &parent_->children_;
  Scene* scene = owner_->scene();
  return scene ? &scene->roots_ : nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto* list = Siblings();
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = Siblings();
  if (!list) return;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  owner_->world().HierarchyChanged();
  auto moving = std::move((*list)[from]);
  // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then gives B
  // C A D.
  list->erase(list->begin() + from);
  list->insert(list->begin() + index, std::move(moving));
}

// Any number past the end will do, as SetSiblingIndex clamps it to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

GameObject& Transform::AdoptChild(std::unique_ptr<GameObject> child) {
  GameObject& c = *child;
  c.transform().parent_ = this;
  // Objects with a parent hold no scene pointer of their own; SetParent keeps the same rule.
  c.scene_ = nullptr;
  owner_->world().HierarchyChanged();
  children_.push_back(std::move(child));
  c.transform().MarkDirty();
  return c;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
  // Read while the old parent is still in place; once parent_ changes, these values could not be
  // had again.
  vec3 pos = position();
  quat rot = rotation();
  vec3 scale = lossyScale();

  Scene* scene = owner_->scene();
  std::unique_ptr<GameObject> self;
  std::vector<std::unique_ptr<GameObject>>* from = parent_ ? &parent_->children_ : (scene ? &scene->roots_ : nullptr);
  if (from) {
    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == owner_; });
    if (it != from->end()) {
      // The pointer owns the object, so it is held here between the two lists; erasing the entry
      // without taking it would destroy this transform too.
      self = std::move(*it);
      from->erase(it);
    }
  }
  if (!self) return;  // not owned by a hierarchy (a template being built)
  owner_->world().HierarchyChanged();

  if (newParent) {
    owner_->scene_ = nullptr;
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    owner_->scene_ = scene;
    scene->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1);
    // Divided axis by axis: a world scale of 6 under a parent of scale 2 becomes 3 locally. An
    // axis where the parent's scale is 0 keeps the world value, which avoids dividing by zero.
    localScale_ = vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x, parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                       parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
  }
  // Needed even if no local value changed, since the setters then mark nothing although the parent
  // is another one.
  MarkDirty();
  // An object at the top counts as having an active parent.
  owner_->PropagateActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation()); }

// A set to the value already held leaves the subtree's poses and the watchers alone: a bot turning to where it
// already faces, or a copy at rest where it follows its owner, would mark every bone each frame.
void Transform::SetLocalPosition(vec3 p) {
  // First, so that a pose still held back cannot later overwrite the new value, and the comparison
  // is with the current one.
  CatchUp();
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(quat r) {
  CatchUp();
  // Kept at unit length, which the conversion to a matrix in MakeWorld relies on.
  r = glm::normalize(r);
  if (r == localRotation_) return;
  localRotation_ = r;
  MarkDirty();
}
void Transform::SetLocalScale(vec3 s) {
  CatchUp();
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

void Transform::MakeWorld() const {
  // Must come before the local values are read, since the source may write them. dirty_ is still
  // set here, so those writes mark nothing further.
  CatchUp();
  // Translation, rotation and scale put together directly: the same matrix as their product, without
  // two full matrix products per bone.
  glm::mat3 r = glm::mat3_cast(localRotation_);
  glm::mat4 local(vec4(r[0] * localScale_.x, 0), vec4(r[1] * localScale_.y, 0), vec4(r[2] * localScale_.z, 0),
                  vec4(localPosition_, 1));
  if (parent_) {
    // This call cleans the parent, and through it every ancestor, so the parent's rotation and
    // scale may be read directly only after it.
    world_ = AffineProduct(parent_->localToWorldMatrix(), local);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // Multiplied per axis without regard to rotation, so under a turned, unevenly scaled parent it
    // only approximates what the matrix does.
    worldScale_ = parent_->worldScale_ * localScale_;
    // Makes the parent's next mark visit its children again.
    parent_->cleanChild_ = true;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

void Transform::SetPosition(vec3 p) {
  // With an unturned parent at (10, 0, 0) of scale 2, the world point (14, 0, 0) becomes the local
  // (2, 0, 0).
  SetLocalPosition(parent_ ? vec3(glm::inverse(parent_->localToWorldMatrix()) * vec4(p, 1)) : p);
}

void Transform::SetRotation(quat r) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r); }

void Transform::SetEulerAngles(vec3 degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(vec3 p, quat r) {
  SetPosition(p);
  SetRotation(r);
}

vec3 Transform::forward() const { return rotation() * axis::forward; }
vec3 Transform::right() const { return rotation() * axis::right; }
vec3 Transform::up() const { return rotation() * axis::up; }
void Transform::SetForward(vec3 direction) { SetRotation(math::LookRotation(direction)); }

void Transform::LookAt(vec3 target, vec3 worldUp) {
  vec3 d = target - position();
  // The limit is on the squared length, so a target nearer than about 1e-6 gives no usable
  // direction and leaves the rotation alone.
  if (math::SqrMagnitude(d) > 1e-12f) SetRotation(math::LookRotation(d, worldUp));
}

void Transform::Translate(vec3 delta, Space relativeTo) {
  // Only the rotation is applied to the step, so a scaled object still moves by the length given.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(vec3 eulerDegrees, Space relativeTo) {
  quat q = math::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation() * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(vec3 axisOf, float degrees, Space relativeTo) {
  quat q = math::AngleAxis(degrees, axisOf);
  if (relativeTo == Space::Self) SetLocalRotation(localRotation() * q);
  else SetRotation(q * rotation());
}

vec3 Transform::TransformPoint(vec3 p) const { return vec3(localToWorldMatrix() * vec4(p, 1)); }
vec3 Transform::InverseTransformPoint(vec3 p) const { return vec3(glm::inverse(localToWorldMatrix()) * vec4(p, 1)); }
vec3 Transform::TransformDirection(vec3 d) const { return rotation() * d; }
vec3 Transform::InverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }
// A w of 0 leaves the translation out, where TransformPoint's 1 brings it in.
vec3 Transform::TransformVector(vec3 v) const { return vec3(localToWorldMatrix() * vec4(v, 0)); }
vec3 Transform::InverseTransformVector(vec3 v) const { return vec3(glm::inverse(localToWorldMatrix()) * vec4(v, 0)); }

void Transform::Watch(TransformWatcher& watcher) {
  // Walks the links rather than the watchers, so an empty list needs no case of its own.
  TransformWatcher** end = &watchers_;
  while (*end) end = &(*end)->nextWatcher_;
  *end = &watcher;
  watcher.nextWatcher_ = nullptr;
}

void Transform::Unwatch(TransformWatcher& watcher) {
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
    if (*at == &watcher) {
      *at = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
}

void Transform::SetPoseSource(PoseSource* source) {
  if (source && poseSource_ && poseSource_ != source) CatchUp();  // one source at a time
  // A read of the world pose asks the source only through MakeWorld, which runs only when dirty.
  if (source && !poseSource_) MarkDirty();
  poseSource_ = source;
}

void Transform::TakePose() const {
  // Cleared first: the source writes the pose through the setters.
  PoseSource* source = poseSource_;
  // Left set, the CatchUp in each setter would come back here without end.
  poseSource_ = nullptr;
  source->PoseNow(const_cast<Transform&>(*this));
}

void Transform::MarkDirtyNow() {
  // A dirty transform's subtree is dirty too (reading a pose cleans its ancestors first), and its watchers
  // were told when it became dirty: an animation setting every bone marks each bone once, not once per
  // ancestor.
  dirty_ = true;
  // Reached only when going from clean to dirty: three writes with no read between them raise the
  // version by one.
  ++version_;
  NotifyWatchers();
  if (!cleanChild_) return;
  // Cleared before the children are marked: a watcher told on the way may read a child's pose and
  // set it again, and clearing it afterwards would lose that.
  cleanChild_ = false;
  for (auto& c : children_) c->transform().MarkDirty();
}

}  // namespace platform
