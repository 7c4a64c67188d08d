#pragma once
// Whether a box in the world meets a camera's view: the six planes of its frustum tested against the box.

#include "platform/camera.h"
#include "platform/physics/physics_types.h"

namespace game::ViewFrustum {

// The sides of a camera's view as it is now, found once for testing many boxes.
struct Planes {
  glm::vec4 sides[6];
};

Planes Of(const platform::Camera& camera);
bool Contains(const Planes& view, const platform::Bounds& box);
bool Contains(const platform::Camera& camera, const platform::Bounds& box);

}  // namespace game::ViewFrustum
