#pragma once
// The depth map of one directional light, fitted around the part of the view near the camera.

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"

namespace platform::desktop {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Binds the map for drawing depth, made or remade at `resolution`, and returns the light's view-projection.
  glm::mat4 Begin(int resolution, glm::vec3 lightDirection, glm::vec3 focus, float radius);
  GLuint texture() const { return texture_; }
  int resolution() const { return resolution_; }

 private:
  void Make(int resolution);

  GLuint fbo_ = 0, texture_ = 0;
  int resolution_ = 0;
};

}  // namespace platform::desktop
