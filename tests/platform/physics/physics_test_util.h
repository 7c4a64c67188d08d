#pragma once
// Small builders for physics scenes in tests.

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics_controller.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_body.h"

namespace platform::testing {

inline PhysicsCollider& AddBox(PhysicsScene& scene, glm::vec3 center, glm::vec3 size, glm::quat rotation = {1, 0, 0, 0}) {
  return scene.CreateCollider(BoxGeometry{glm::vec3(0), size}, Pose{center, rotation});
}

// Ground of 100 by 100 whose top is at y = 0.
inline PhysicsCollider& AddGround(PhysicsScene& scene) { return AddBox(scene, {0, -0.5f, 0}, {100, 1, 100}); }

// A slab rising towards +z at `degrees`, its top surface leaving the ground at z = z0.
inline PhysicsCollider& AddRamp(PhysicsScene& scene, float degrees, float z0, float length = 8) {
  glm::quat rotation = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
  glm::vec3 along = rotation * glm::vec3(0, 0, 1);
  glm::vec3 normal = rotation * glm::vec3(0, 1, 0);
  return AddBox(scene, glm::vec3(0, 0, z0) + along * (length / 2) - normal * 0.1f, {4, 0.2f, length}, rotation);
}

// A controller 2 high with radius 0.5 whose position is at its feet.
inline PhysicsController& AddPlayer(PhysicsScene& scene, glm::vec3 feet) {
  PhysicsController& c = scene.CreateController(feet);
  c.SetCenter({0, 1, 0});
  return c;
}

// Walks like a first-person motor: falls under gravity, and presses down while grounded so that
// it follows the ground down slopes and steps.
inline void Walk(PhysicsController& c, glm::vec3 velocity, float seconds, float dt = 0.02f) {
  float fall = 0;
  for (float t = 0; t < seconds - 1e-4f; t += dt) {
    fall = c.isGrounded() ? 0 : std::min(fall + 10 * dt, 20.0f);
    glm::vec3 motion = velocity * dt - glm::vec3(0, fall * dt, 0);
    if (c.isGrounded()) motion.y -= std::max(c.stepOffset, glm::length(glm::vec3(motion.x, 0, motion.z)));
    c.Move(motion, dt);
  }
}

}  // namespace platform::testing
