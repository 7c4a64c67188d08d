#pragma once
// Draws the world's enabled terrains: the height grid with its splat-mapped
// layers (their average colour beyond the base-map distance), grass tufts
// within the detail distance at the detail density, and trees within the tree
// distance, the repeated shapes drawn instanced and only where the view sees them.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl_mesh.h"
#include "platform/desktop/gl_program.h"
#include "platform/desktop/instance_buffer.h"
#include "platform/desktop/lit_pass.h"
#include "platform/desktop/texture_cache.h"
#include "platform/ref.h"

namespace platform {
class Terrain;
class World;
}  // namespace platform

namespace platform::desktop {

class Frustum;

class TerrainRenderer {
 public:
  // Needs a current GL context; `error` is set when the shaders do not build.
  explicit TerrainRenderer(std::string& error);
  TerrainRenderer(const TerrainRenderer&) = delete;
  TerrainRenderer& operator=(const TerrainRenderer&) = delete;

  // The trees within `reach` of `focus` into the bound shadow map; the ground itself casts none.
  void DrawDepth(World& world, const glm::mat4& lightViewProjection, glm::vec3 focus, float reach);
  void Draw(World& world, const LitPass& pass, const Frustum& view, TextureCache& textures);

 private:
  struct Tuft {
    glm::vec3 position;  // in the terrain's space
    float angle, scale, rank;
  };
  struct Chunk {
    glm::vec3 centre;  // in the terrain's space
    std::vector<Tuft> tufts;
  };
  struct Built {
    Ref<Terrain> terrain;
    std::unique_ptr<GlMesh> mesh;
    std::vector<Chunk> grass;
    std::vector<glm::vec4> trees;  // in the terrain's space, w the height
  };

  Built& Prepare(const Terrain& terrain);
  std::vector<Built*> Live(World& world);
  // The trees within `reach` of `eye` (all without one) that `view` sees (all without one).
  void Trees(const Built& built, const glm::vec3* eye, float reach, const Frustum* view, std::vector<glm::mat4>& trunks,
             std::vector<glm::mat4>& crowns) const;

  GlProgram terrain_, instanced_, grass_, instancedDepth_;
  std::unique_ptr<GlMesh> tuft_, trunk_, crown_;
  InstanceBuffer instances_;
  std::vector<std::unique_ptr<Built>> built_;
  std::vector<glm::mat4> scratch_;
};

}  // namespace platform::desktop
