#pragma once
// A limp body built from a skeleton: each listed bone gets a collider and a rigid body (unless it
// has them already), joined to the bone it hangs from by a hinge or a cone-twist joint whose
// limits count from the pose the bones have when the ragdoll wakes. Bones are found by name below
// the ragdoll's object: a model's nodes (made first) or plain child objects.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/physics/physics_joint.h"

namespace platform {

class PhysicsWorld;

enum class RagdollShape { Capsule, Box, Sphere };

struct RagdollBone {
  std::string bone;
  std::string joinedTo;  // the bone it hangs from; none for the body the others hang from
  RagdollShape shape = RagdollShape::Capsule;
  vec3 center{0};  // in the bone's own space, as a collider's
  vec3 size{0.2f};  // a box's
  float radius = 0.1f;  // a capsule's or a sphere's
  float height = 0.4f;  // a capsule's, caps included
  int direction = 1;  // the axis a capsule runs along: 0 x, 1 y, 2 z
  float mass = 5;
  JointKind joint = JointKind::ConeTwist;
  vec3 anchor{0};  // the joint's point in the bone's own space
  vec3 axis{0, 1, 0};  // in the bone's own space: the hinge's axis or the twist axis
  float lowLimit = -45;  // a hinge's, degrees
  float highLimit = 45;
  float swingLimit = 45;  // a cone-twist's, degrees
  float twistLimit = 30;
  static void Describe(TypeInfo<RagdollBone>& t);
};

class Ragdoll : public Behaviour {
 public:
  std::vector<RagdollBone> bones;
  static void Describe(TypeInfo<Ragdoll>& t);

  void Awake() override;

  // Puts every bone where the object of the same name below `source` is (a character that the
  // ragdoll replaces) and sets the bodies moving at `velocity`.
  void TakePose(Transform& source, vec3 velocity);

  // A built bone's object; none for one that was not found.
  Transform* Bone(int index) const;
  // How far a bone's joint has turned from its rest: the swing of its axis and the twist about it,
  // in degrees (signed for a hinge, whose swing stays near zero).
  struct JointAngles {
    float swing = 0;
    float twist = 0;
  };
  JointAngles Angles(int index) const;

 private:
  struct Built {
    Ref<Transform> bone;
    Ref<Transform> joinedTo;
    quat rest = kIdentity;  // the bone's rotation relative to the one it hangs from, when built
  };
  void Build();
  std::vector<Built> built_;
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::RagdollShape, "Capsule", "Box", "Sphere");
PLATFORM_ENUM_NAMES(platform::JointKind, "Hinge", "ConeTwist");
