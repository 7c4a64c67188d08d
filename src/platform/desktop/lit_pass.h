#pragma once
// What every lit pass of a frame shares: the view, the sun, its shadow map and the fog.

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/gl_program.h"

namespace platform::desktop {

struct LitPass {
  glm::mat4 viewProjection{1};
  glm::mat4 lightViewProjection{1};
  glm::vec3 lightDirection{0, -1, 0};
  glm::vec3 lightColor{1};
  glm::vec3 ambient{0.4f};
  glm::vec3 eye{0};
  bool shadowed = false;
  GLuint shadowMap = 0;
  float shadowTexel = 0;
  bool fog = false;
  glm::vec3 fogColor{0};
  float fogDensity = 0;

  // Sets the uniforms of the shared lighting code; the shadow map goes on texture unit 1.
  void Apply(GlProgram& program) const;
};

}  // namespace platform::desktop
