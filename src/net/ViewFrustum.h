#pragma once
// Whether a box in the world meets a camera's view: the six planes of its frustum tested against the box.

#include "platform/camera.h"
#include "platform/physics/physics_types.h"

namespace game::ViewFrustum {

bool Contains(const platform::Camera& camera, const platform::Bounds& box);

}  // namespace game::ViewFrustum
