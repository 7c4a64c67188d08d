#pragma once
// Draws the world's mesh renderers from the main camera, those out of view left
// out and repeated ones drawn at once: one directional light with an optional
// shadow, fog, the scene's sky (or the camera's background), its terrains and
// its particles.

#include <array>
#include <memory>
#include <string>

#include "platform/desktop/gl_mesh.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/instance_buffer.h"
#include "platform/desktop/model_meshes.h"
#include "platform/desktop/particle_renderer.h"
#include "platform/desktop/render_settings.h"
#include "platform/desktop/shadow_map.h"
#include "platform/desktop/sky_renderer.h"
#include "platform/desktop/terrain_renderer.h"
#include "platform/desktop/texture_cache.h"

namespace platform {
class World;
}

namespace platform::desktop {

class SceneRenderer {
 public:
  // Needs a current GL context; `error` is set when the shaders do not build.
  SceneRenderer(World& world, std::string& error);

  // Draws into the default framebuffer of `width` x `height` pixels.
  void Draw(World& world, int width, int height);
  TextureCache& textures() { return textures_; }

 private:
  GlProgram lit_, depth_, instanced_;
  std::array<std::unique_ptr<GlMesh>, 7> meshes_;  // by MeshShape
  TextureCache textures_;
  ModelMeshes models_;
  ShadowMap shadows_;
  ParticleRenderer particles_;
  SkyRenderer sky_;
  TerrainRenderer terrain_;
  InstanceBuffer instances_;
};

}  // namespace platform::desktop
