#pragma once
// Cameras: what the renderer draws from, and the conversions between the world
// and the screen (pixels, origin at the bottom left, y up).

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/world_system.h"

namespace platform {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;  // higher draws later

  static void Describe(TypeInfo<Camera>& t);

  // The enabled camera on an active object tagged "MainCamera" with the highest depth (the first enabled of
  // those): a camera switched on over the view, such as a menu's, takes the screen until it is switched off.
  static Ref<Camera> main(World& world);
  static Ref<Camera> main();

  float aspect() const;
  // x, y in pixels; z the distance in front of the camera (negative behind it).
  vec3 WorldToScreenPoint(vec3 world) const;
  vec3 WorldToViewportPoint(vec3 world) const;  // x, y in 0..1
  Ray ScreenPointToRay(vec2 screen) const;
  Ray ViewportPointToRay(vec2 viewport) const;
  glm::mat4 projectionMatrix() const;  // right-handed clip space for the renderer
  glm::mat4 viewMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
};

// The enabled cameras, in the order they were enabled.
class CameraRegistry : public WorldSystem {
 public:
  explicit CameraRegistry(World&) {}
  std::vector<Ref<Camera>> cameras;
};

}  // namespace platform
