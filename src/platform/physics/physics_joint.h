#pragma once
// A joint between two bodies of the physics scene: a hinge turning about one axis between two
// limits, or a cone-twist whose axis swings within a cone and twists about itself within a limit.

#include <memory>

#include "platform/physics/physics_types.h"

class btTypedConstraint;

namespace platform {

class PhysicsBody;

enum class JointKind { Hinge, ConeTwist };

struct JointSettings {
  JointKind kind = JointKind::ConeTwist;
  glm::vec3 anchor{0};             // world point the two bodies share
  glm::quat frame{1, 0, 0, 0};     // world rotation; its X axis is the hinge or twist axis
  float lowDegrees = -45;          // hinge: how far b turns from a about the axis
  float highDegrees = 45;
  float swingDegrees = 45;         // cone-twist
  float twistDegrees = 30;
};

class PhysicsJoint {
 public:
  PhysicsJoint(const PhysicsJoint&) = delete;
  PhysicsJoint& operator=(const PhysicsJoint&) = delete;
  ~PhysicsJoint();

  PhysicsBody& a() const { return *a_; }
  PhysicsBody& b() const { return *b_; }

 private:
  friend class PhysicsScene;
  PhysicsJoint(PhysicsBody& a, PhysicsBody& b, const JointSettings& settings);

  PhysicsBody* a_;
  PhysicsBody* b_;
  std::unique_ptr<btTypedConstraint> constraint_;
};

}  // namespace platform
