#pragma once
// Draws the live particles of every enabled particle system as camera-facing
// quads (or streaks along their velocity), far systems first, each system's
// see-through particles back to front, with its texture and blending.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/texture_cache.h"

namespace platform {
class Camera;
class World;
}

namespace platform::desktop {

struct ViewFog {
  bool on = false;
  glm::vec3 color{0};
  float density = 0;
};

class ParticleRenderer {
 public:
  // Needs a current GL context; `error` is set when the shaders do not build.
  explicit ParticleRenderer(std::string& error);
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  // Draws over what is in the colour and depth buffers, writing no depth.
  void Draw(World& world, const Camera& camera, const ViewFog& fog, TextureCache& textures);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace platform::desktop
