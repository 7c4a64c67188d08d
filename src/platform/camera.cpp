/*
 * Converts points between the world, the viewport and the screen, and picks the main camera.
 * Cameras enter the world's CameraRegistry when enabled and leave it when disabled, and main()
 * searches that list. The screen conversions scale the viewport ones by the screen's size, and
 * both directions use the same field of view and aspect, so they undo each other.
 */
#include "platform/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/field_codec.h"

namespace platform {

void Camera::Describe(TypeInfo<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
}

Ref<Camera> Camera::main(World& world) {
  auto* registry = world.findSystem<CameraRegistry>();
  if (!registry) return nullptr;
  Ref<Camera> found;
  // The strict comparison keeps the camera enabled first when depths are equal.
  for (auto& c : registry->cameras)
    if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera") && (!found || c->depth > found->depth)) found = c;
  return found;
}

Ref<Camera> Camera::main() { return main(World::Current()); }

void Camera::OnEnable() { world().system<CameraRegistry>().cameras.push_back(Self<Camera>()); }

void Camera::OnDisable() {
  auto& list = world().system<CameraRegistry>().cameras;
  // Also sweeps out handles whose camera is gone.
  std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

float Camera::aspect() const {
  const Screen& s = gameObject().world().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

vec3 Camera::WorldToViewportPoint(vec3 p) const {
  vec3 local = glm::inverse(transform().rotation()) * (p - transform().position());
  float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // A point level with the camera has no projection, so the centre stands in and avoids a division
  // by almost zero.
  if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
  // With a 90 degree view and aspect 2, local (10, 5, 10) gives x and y of 0.5, so viewport (0.75,
  // 0.75). Behind the camera the negative z mirrors both, so callers should check z.
  float x = local.x / (local.z * t * aspect());
  float y = local.y / (local.z * t);
  return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

vec3 Camera::WorldToScreenPoint(vec3 p) const {
  vec3 v = WorldToViewportPoint(p);
  const Screen& s = gameObject().world().screen();
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Ray Camera::ViewportPointToRay(vec2 viewport) const {
  float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // The reverse at distance 1: viewport (0.75, 0.75) in that same view gives (1, 0.5, 1).
  vec3 local{(viewport.x * 2 - 1) * t * aspect(), (viewport.y * 2 - 1) * t, 1};
  return Ray{transform().position(), math::Normalize(transform().rotation() * local)};
}

Ray Camera::ScreenPointToRay(vec2 screen) const {
  const Screen& s = gameObject().world().screen();
  return ViewportPointToRay({screen.x / static_cast<float>(std::max(1, s.width)), screen.y / static_cast<float>(std::max(1, s.height))});
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::viewMatrix() const {
  // The world looks along +Z from the camera; clip space looks along -Z, hence the flip.
  glm::mat4 flip = glm::scale(glm::mat4(1), vec3(1, 1, -1));
  // Built from position and rotation alone, so the object's scale doesn't affect the view.
  glm::mat4 camera = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return flip * glm::inverse(camera);
}

PLATFORM_COMPONENT(Camera);

}  // namespace platform
