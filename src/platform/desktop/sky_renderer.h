#pragma once
// Draws the scene's sky behind everything, after the solid things, where they left the view empty: a gradient from the horizon up to
// the sky material's colour, its picture (a panorama, longitude across and
// latitude up) laid over it by the picture's alpha, and the sun.

#include <string>

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/texture_cache.h"

namespace platform {
class Camera;
struct Material;
}  // namespace platform

namespace platform::desktop {

// The colour of the sky at the horizon, which distant fog fades into.
glm::vec3 SkyHorizon(const Material& sky);

class SkyRenderer {
 public:
  // Needs a current GL context; `error` is set when the shaders do not build.
  explicit SkyRenderer(std::string& error);
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // `lightDirection` is the way the sun's light travels.
  void Draw(const Material& sky, const Camera& camera, glm::vec3 lightDirection, glm::vec3 sunColor, TextureCache& textures);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
};

}  // namespace platform::desktop
