#include "platform/physics/physics_joint.h"

#include "platform/math.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_collider.h"

namespace platform {

namespace {

constexpr float kLimitBias = 0.6f;  // how hard a joint pulls back past its limits

}  // namespace

PhysicsJoint::PhysicsJoint(PhysicsBody& a, PhysicsBody& b, const JointSettings& settings) : a_(&a), b_(&b) {
  btRigidBody& bodyA = *a.collider().object_;
  btRigidBody& bodyB = *b.collider().object_;
  // Bullet turns a hinge about its frames' Z axis and twists a cone about their X axis.
  glm::quat frame = settings.kind == JointKind::Hinge ? settings.frame * math::AngleAxis(90, axis::up) : settings.frame;
  btTransform world = bullet::ToBt(settings.anchor, glm::normalize(frame));
  btTransform inA = bodyA.getWorldTransform().inverse() * world;
  btTransform inB = bodyB.getWorldTransform().inverse() * world;
  if (settings.kind == JointKind::Hinge) {
    auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, inA, inB);
    // Bullet counts the hinge's angle the other way round: b's frame as seen turning from a's.
    hinge->setLimit(-settings.highDegrees * math::kDeg2Rad, -settings.lowDegrees * math::kDeg2Rad);
    constraint_ = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, inA, inB);
    float swing = settings.swingDegrees * math::kDeg2Rad;
    cone->setLimit(swing, swing, settings.twistDegrees * math::kDeg2Rad, 1, kLimitBias);
    constraint_ = std::move(cone);
  }
}

PhysicsJoint::~PhysicsJoint() = default;

}  // namespace platform
