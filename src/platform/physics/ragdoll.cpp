/*
 * Turns a named skeleton into jointed rigid bodies when the component wakes. Build runs in passes
 * that depend on each other: find the bones, add bodies and colliders, bring physics in line with
 * the transforms, then make the joints. Its results go into built_, which has the same indices as
 * bones, and TakePose, Bone and Angles read them from there. A bone that was not found keeps its
 * entry with no transform, so each reader checks for that.
 */
#include "platform/physics/ragdoll.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/world.h"

namespace platform {

namespace {

constexpr float kDamping = 0.05f;
constexpr float kAngularDamping = 0.5f;

// The first object of that name below `root`, depth first.
Transform* FindNamed(Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& child = root.GetChild(i);
    if (child.gameObject().name() == name) return &child;
    // A child's whole subtree is searched before its next sibling, so of two objects with the same
    // name, one deep under the first child wins over the second child itself.
    if (Transform* deeper = FindNamed(child, name)) return deeper;
  }
  return nullptr;
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// The fields are set after the component is added, so the shape reaches physics with a later sync.
// Build makes one before it creates the joints.
void AddCollider(GameObject& o, const RagdollBone& b) {
  switch (b.shape) {
    case RagdollShape::Capsule: {
      auto& c = o.AddComponent<CapsuleCollider>();
      c.center = b.center;
      c.radius = b.radius;
      c.height = b.height;
      c.direction = b.direction;
      break;
    }
    case RagdollShape::Box: {
      auto& c = o.AddComponent<BoxCollider>();
      c.center = b.center;
      c.size = b.size;
      break;
    }
    case RagdollShape::Sphere: {
      auto& c = o.AddComponent<SphereCollider>();
      c.center = b.center;
      c.radius = b.radius;
      break;
    }
  }
}

}  // namespace

// Every member of the struct is listed here, so a new one needs its own entry to be reachable by
// name.
void RagdollBone::Describe(TypeInfo<RagdollBone>& t) {
  t.field("bone", &RagdollBone::bone)
      .field("joinedTo", &RagdollBone::joinedTo)
      .field("shape", &RagdollBone::shape)
      .field("center", &RagdollBone::center)
      .field("size", &RagdollBone::size)
      .field("radius", &RagdollBone::radius)
      .field("height", &RagdollBone::height)
      .field("direction", &RagdollBone::direction)
      .field("mass", &RagdollBone::mass)
      .field("joint", &RagdollBone::joint)
      .field("anchor", &RagdollBone::anchor)
      .field("axis", &RagdollBone::axis)
      .field("lowLimit", &RagdollBone::lowLimit)
      .field("highLimit", &RagdollBone::highLimit)
      .field("swingLimit", &RagdollBone::swingLimit)
      .field("twistLimit", &RagdollBone::twistLimit);
}

void Ragdoll::Describe(TypeInfo<Ragdoll>& t) { t.field("bones", &Ragdoll::bones); }
PLATFORM_COMPONENT(Ragdoll);

void Ragdoll::Awake() { Build(); }

void Ragdoll::Build() {
  for (const Ref<MeshRenderer>& r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->modelTree();
  // One entry for each listed bone, found or not, so that an index means the same bone in both
  // vectors.
  built_.assign(bones.size(), Built{});
  for (size_t i = 0; i < bones.size(); ++i) {
    built_[i].bone = FindNamed(transform(), bones[i].bone);
    if (!built_[i].bone)
      world().log().Error("Ragdoll on \"" + gameObject().name() + "\": no bone named \"" + bones[i].bone + "\"");
  }
  // Parents first, so that each body's pose lands on the transforms after its parent's.
  std::vector<size_t> order(bones.size());
  std::iota(order.begin(), order.end(), 0);
  // The loops over order dereference the bone without a check, which holds because the missing
  // ones are dropped here.
  std::erase_if(order, [&](size_t i) { return !built_[i].bone; });
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Depth(*built_[a].bone) < Depth(*built_[b].bone); });
  for (size_t i : order) {
    GameObject& o = built_[i].bone->gameObject();
    // The listed mass applies only to a body added here; an object that already has a Rigidbody
    // keeps its own mass, and likewise its own collider.
    if (!o.GetComponent<Rigidbody>()) o.AddComponent<Rigidbody>().mass = bones[i].mass;
    if (!o.GetComponent<Collider>()) AddCollider(o, bones[i]);
  }
  PhysicsWorld& physics = world().system<PhysicsWorld>();
  // Limp limbs lose their swing soon, so the body settles instead of trembling at its limits.
  for (size_t i : order)
    if (PhysicsBody* body = built_[i].bone->gameObject().GetComponent<Rigidbody>()->Link()) body->SetDamping(kDamping, kAngularDamping);
  // The joints' frames are taken from the bodies, which must stand where their shapes are.
  physics.SyncTransforms();
  for (size_t i : order) {
    const RagdollBone& b = bones[i];
    if (b.joinedTo.empty()) continue;
    Built& built = built_[i];
    // The holder is looked up among the built bones only, so an object that exists in the
    // hierarchy but is not listed, or was not found, counts as missing.
    auto parent = std::find_if(built_.begin(), built_.end(), [&](const Built& p) {
      return p.bone && p.bone->gameObject().name() == b.joinedTo;
    });
    if (parent == built_.end()) {
      world().log().Error("Ragdoll on \"" + gameObject().name() + "\": \"" + b.bone + "\" is joined to \"" + b.joinedTo +
                          "\", which is not one of its bones");
      continue;
    }
    Transform& bone = *built.bone;
    built.joinedTo = parent->bone;
    // With the holder turned 30 degrees and the bone 50 about the same axis, the rest is 20
    // degrees. It is stored before the bodies are checked, so Angles works even where no joint is
    // made.
    built.rest = math::Inverse(parent->bone->rotation()) * bone.rotation();
    PhysicsBody* child = bone.gameObject().GetComponent<Rigidbody>()->Link();
    PhysicsBody* holder = parent->bone->gameObject().GetComponent<Rigidbody>()->Link();
    if (!child || !holder) continue;
    JointSettings settings;
    settings.kind = b.joint;
    settings.anchor = bone.TransformPoint(b.anchor);
    // The joint's frame has its right axis along the bone's axis: the inner rotation takes right
    // onto the axis in bone space, the bone's rotation takes that into the world.
    settings.frame = bone.rotation() * math::FromToRotation(axis::right, math::Normalize(b.axis));
    settings.lowDegrees = b.lowLimit;
    settings.highDegrees = b.highLimit;
    settings.swingDegrees = b.swingLimit;
    settings.twistDegrees = b.twistLimit;
    physics.scene().AddJoint(*holder, *child, settings);
  }
}

void Ragdoll::TakePose(Transform& source, vec3 velocity) {
  for (const Built& b : built_) {
    if (!b.bone) continue;
    if (Transform* from = FindNamed(source, b.bone->gameObject().name()))
      b.bone->SetPositionAndRotation(from->position(), from->rotation());
  }
  // Spin left from before is cleared and each body gets the same velocity, so the limbs set off
  // together.
  for (const Built& b : built_)
    if (b.bone)
      if (auto body = b.bone->gameObject().GetComponent<Rigidbody>()) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(vec3(0));
      }
}

Transform* Ragdoll::Bone(int index) const {
  return index >= 0 && index < static_cast<int>(built_.size()) ? built_[index].bone.get() : nullptr;
}

Ragdoll::JointAngles Ragdoll::Angles(int index) const {
  if (index < 0 || index >= static_cast<int>(built_.size())) return {};
  const Built& b = built_[index];
  if (!b.bone || !b.joinedTo) return {};
  // What the bone has turned since the rest, in its own space, where the axis is given too. A turn
  // the holder and the bone make together cancels out.
  quat turn = math::Inverse(b.rest) * (math::Inverse(b.joinedTo->rotation()) * b.bone->rotation());
  vec3 axisOf = math::Normalize(bones[index].axis);
  float along = glm::dot(vec3(turn.x, turn.y, turn.z), axisOf);
  // Only the part of the rotation about the axis counts. A 30 degree twist has along 0.259 and w
  // 0.966, giving 30; the same rotation with its signs flipped gives -330, which the wrap below
  // brings back to 30.
  float twist = 2 * std::atan2(along, turn.w) * math::kRad2Deg;
  if (twist > 180) twist -= 360;
  if (twist < -180) twist += 360;
  return {math::Angle(axisOf, turn * axisOf), twist};
}

}  // namespace platform
