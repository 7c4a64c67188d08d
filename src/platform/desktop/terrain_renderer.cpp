/*
 * Builds drawing data for each terrain once, then draws it into the shadow map and the lit view.
 * Both passes start at Live, which drops entries whose terrain is gone and has Prepare find or
 * build the rest. What Prepare reads, such as heights, tree places and grass amount, is fixed from
 * then on, while the transform, distances, density and layers are read at each draw. Trees makes
 * the instance matrices for both passes.
 */
#include "platform/desktop/terrain_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/effect_shaders.h"
#include "platform/desktop/frustum.h"
#include "platform/desktop/shaders.h"
#include "platform/desktop/shapes.h"
#include "platform/terrain.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

constexpr float kChunk = 16;  // metres of grass per side kept together for culling
const glm::vec4 kTrunkColor{0.36f, 0.26f, 0.16f, 1};
const glm::vec4 kCrownColor{0.2f, 0.36f, 0.14f, 1};

// A well-mixed number in 0..1 from whole coordinates, so grass grows the same every run.
float Hash(int x, int z, int k) {
  // Unsigned products wrap by definition, so large coordinates are fine; k gives one cell several
  // different numbers.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u ^ static_cast<uint32_t>(k) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Two crossed quads 1 wide and 1 tall, standing on the origin.
MeshData TuftMesh() {
  MeshData m;
  for (int q = 0; q < 2; ++q) {
    glm::vec3 across = q == 0 ? glm::vec3(0.5f, 0, 0) : glm::vec3(0, 0, 0.5f);
    auto base = static_cast<uint32_t>(m.vertices.size());
    // Normals point up rather than out of the quads, so both quads carry the same one however the
    // tuft is turned.
    m.vertices.push_back({-across, {0, 1, 0}, {0, 0}});
    m.vertices.push_back({across, {0, 1, 0}, {1, 0}});
    m.vertices.push_back({across + glm::vec3(0, 1, 0), {0, 1, 0}, {1, 1}});
    m.vertices.push_back({-across + glm::vec3(0, 1, 0), {0, 1, 0}, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

// The height grid with normals from its neighbours; texture coordinates are metres.
MeshData GridMesh(const Terrain& t) {
  MeshData m;
  int nx = t.gridX(), nz = t.gridZ();
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      glm::vec3 p = t.GridPoint(x, z);
      // At the borders this asks GridPoint for points one step outside the grid. The cross product
      // order makes level ground face up: (0, 0, 2) x (2, 0, 0) = (0, 4, 0).
      glm::vec3 dx = t.GridPoint(x + 1, z) - t.GridPoint(x - 1, z);
      glm::vec3 dz = t.GridPoint(x, z + 1) - t.GridPoint(x, z - 1);
      m.vertices.push_back({p, glm::normalize(glm::cross(dz, dx)), {p.x, p.z}});
    }
  for (int z = 0; z + 1 < nz; ++z)
    for (int x = 0; x + 1 < nx; ++x) {
      // In a grid 3 points wide the first quad has a = 0, b = 1, c = 3 and d = 4, giving triangles
      // 0 3 1 and 1 3 4, which both face up.
      auto a = static_cast<uint32_t>(z * nx + x), b = a + 1, c = a + static_cast<uint32_t>(nx), d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

}  // namespace

// The first program that fails ends the setup with the meshes still null, so `error` has to be
// checked before drawing.
TerrainRenderer::TerrainRenderer(std::string& error) {
  if (!terrain_.Build(shaders::kTerrainVertex, shaders::kTerrainFragment, error)) return;
  if (!instanced_.Build(shaders::kInstancedVertex, shaders::kLitFragment, error)) return;
  if (!grass_.Build(shaders::kInstancedVertex, shaders::kGrassFragment, error)) return;
  if (!instancedDepth_.Build(shaders::kInstancedDepthVertex, shaders::kDepthFragment, error)) return;
  tuft_ = std::make_unique<GlMesh>(TuftMesh());
  trunk_ = std::make_unique<GlMesh>(BuildShape(MeshShape::Cylinder));
  crown_ = std::make_unique<GlMesh>(BuildShape(MeshShape::Sphere));
}

// The returned reference survives later additions, because built_ holds pointers and its growth
// moves only those. Live relies on this while it collects addresses.
TerrainRenderer::Built& TerrainRenderer::Prepare(const Terrain& t) {
  for (auto& b : built_)
    if (b->terrain.get() == &t) return *b;
  auto b = std::make_unique<Built>();
  b->terrain = Ref<Terrain>(const_cast<Terrain&>(t));
  b->mesh = std::make_unique<GlMesh>(GridMesh(t));
  // Tufts at full density, each with a rank: a lower density draws those ranked below it.
  int cx = std::max(1, static_cast<int>(std::ceil(t.size.x / kChunk)));
  // A side of 100 m gives ceil(100 / 16) = 7 chunks. At least one is made, so the clamped chunk
  // index below is never negative.
  int cz = std::max(1, static_cast<int>(std::ceil(t.size.z / kChunk)));
  b->grass.resize(static_cast<size_t>(cx) * cz);
  for (int i = 0; i < cx; ++i)
    for (int j = 0; j < cz; ++j) b->grass[static_cast<size_t>(j) * cx + i].centre = {(i + 0.5f) * kChunk, 0, (j + 0.5f) * kChunk};
  if (t.grassTexture && t.grassPerSquareMetre > 0) {
    for (int z = 0; z < static_cast<int>(t.size.z); ++z)
      for (int x = 0; x < static_cast<int>(t.size.x); ++x) {
        // Grass needs the splat's first channel to be at least a half at the middle of the square
        // metre.
        if (t.SplatAt(x + 0.5f, z + 0.5f).x < 0.5f) continue;
        for (int k = 0; k < static_cast<int>(std::ceil(t.grassPerSquareMetre)); ++k) {
          // A fractional amount is met on average: at 2.3 per square metre tufts 0 and 1 always
          // pass, and tuft 2 passes in about 30% of the cells.
          if (static_cast<float>(k) + Hash(x, z, k + 100) > t.grassPerSquareMetre) continue;
          float px = x + Hash(x, z, k * 4), pz = z + Hash(x, z, k * 4 + 1);
          glm::vec3 world = t.transform().TransformPoint({px, 0, pz});
          // SampleHeight works on a world position, so the point goes to world space for its
          // height and back again. Stored locally, it follows the terrain when that moves.
          glm::vec3 local = t.transform().InverseTransformPoint({world.x, t.SampleHeight(world), world.z});
          // The angle covers a full turn and the scale runs from 0.75 to 1.25.
          Tuft tuft{local, Hash(x, z, k * 4 + 2) * 6.2831853f, 0.75f + 0.5f * Hash(x, z, k * 4 + 3), Hash(x, z, k + 200)};
          // Adding a hash close to 1 can round up to the next whole metre, so the index is held
          // inside the last chunk at the far border.
          int i = std::min(cx - 1, static_cast<int>(px / kChunk)), j = std::min(cz - 1, static_cast<int>(pz / kChunk));
          b->grass[static_cast<size_t>(j) * cx + i].tufts.push_back(tuft);
        }
      }
  }
  for (size_t i = 0; i < t.trees.size(); ++i) {
    glm::vec2 at = t.trees[i];
    glm::vec3 world = t.transform().TransformPoint({at.x, 0, at.y});
    float ground = t.SampleHeight(world);
    glm::vec3 local = t.transform().InverseTransformPoint({world.x, ground, world.z});
    // The height depends on the tree's index: with a range of 4 to 8 and a hash of 0.25 it is 5.
    float height = t.treeHeight.x + (t.treeHeight.y - t.treeHeight.x) * Hash(static_cast<int>(i), 7, 9);
    b->trees.emplace_back(local, height);
  }
  built_.push_back(std::move(b));
  return *built_.back();
}

std::vector<TerrainRenderer::Built*> TerrainRenderer::Live(World& world) {
  // Removal comes before any pointers are collected, as it would leave them dangling afterwards.
  std::erase_if(built_, [](const auto& b) { return !b->terrain; });
  std::vector<Built*> live;
  // A disabled terrain is left out but keeps its built data, so enabling it again needs no
  // rebuild.
  for (const Ref<Terrain>& t : world.FindObjectsOfType<Terrain>())
    if (t->enabled()) live.push_back(&Prepare(*t));
  return live;
}

void TerrainRenderer::Trees(const Built& built, const glm::vec3* eye, float reach, const Frustum* view,
                            std::vector<glm::mat4>& trunks, std::vector<glm::mat4>& crowns) const {
  const Terrain& t = *built.terrain;
  const glm::mat4& toWorld = t.transform().localToWorldMatrix();
  for (const glm::vec4& tree : built.trees) {
    // Only the foot goes through the terrain's matrix, so trees stay upright and keep their height
    // when the terrain is tilted or scaled.
    glm::vec3 base = glm::vec3(toWorld * glm::vec4(glm::vec3(tree), 1));
    float h = tree.w;
    if (eye && glm::length(base - *eye) > reach) continue;
    // The sphere reaches from the ground to 1.2 times the height, enough to hold the trunk and the
    // crown.
    if (view && !view->Sees(base + glm::vec3(0, h * 0.6f, 0), h * 0.6f)) continue;
    // A trunk half the tree's height and a crown over its upper part.
    trunks.push_back(glm::scale(glm::translate(glm::mat4(1), base + glm::vec3(0, h * 0.25f, 0)), {h * 0.05f, h * 0.25f, h * 0.05f}));
    // The cylinder is 2 tall and the sphere 1, so a 10 m tree has its trunk from 0 to 5 m and its
    // crown from 3.5 to 9.5 m.
    crowns.push_back(glm::scale(glm::translate(glm::mat4(1), base + glm::vec3(0, h * 0.65f, 0)), {h * 0.45f, h * 0.6f, h * 0.45f}));
  }
}

void TerrainRenderer::DrawDepth(World& world, const glm::mat4& lightViewProjection, glm::vec3 focus, float reach) {
  std::vector<glm::mat4> trunks, crowns;
  // No frustum is passed, since a tree out of view can still throw its shadow into it.
  for (Built* b : Live(world)) Trees(*b, &focus, reach, nullptr, trunks, crowns);
  // Trunks and crowns are added in pairs, so checking one list is enough.
  if (trunks.empty()) return;
  instancedDepth_.Use();
  instancedDepth_.Set("uLightViewProjection", lightViewProjection);
  instances_.Draw(*trunk_, trunks);
  instances_.Draw(*crown_, crowns);
}

void TerrainRenderer::Draw(World& world, const LitPass& pass, const Frustum& view, TextureCache& textures) {
  std::vector<Built*> live = Live(world);
  if (live.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // The grid and the shapes wind as the level's meshes do: fronts clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  for (Built* b : live) {
    const Terrain& t = *b->terrain;
    terrain_.Use();
    pass.Apply(terrain_);
    terrain_.Set("uModel", t.transform().localToWorldMatrix());
    terrain_.Set("uSize", glm::vec2(t.size.x, t.size.z));
    terrain_.Set("uBasemapDistance", t.basemapDistance);
    glm::vec4 tile(10), set(0);
    for (int i = 0; i < 4; ++i) {
      GLuint texture = 0;
      if (static_cast<size_t>(i) < t.layers.size()) {
        const TerrainLayer& layer = t.layers[static_cast<size_t>(i)];
        if (layer.texture) texture = textures.Get(*layer.texture);
        tile[i] = std::max(layer.tileSize, 0.01f);
        set[i] = texture ? 1.0f : 0.0f;
      }
      // Units 2 to 5 hold the layers and 6 the splat map. Empty slots are bound to 0 as well, so
      // no texture of the previous terrain lingers.
      glActiveTexture(GL_TEXTURE2 + i);
      glBindTexture(GL_TEXTURE_2D, texture);
      std::string name = "uLayer[" + std::to_string(i) + "]";
      terrain_.Set(name.c_str(), 2 + i);
    }
    GLuint splat = t.splatmap ? textures.Get(*t.splatmap) : 0;
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, splat);
    // The grass texture further down is bound to whichever unit is active, and its sampler reads
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    terrain_.Set("uSplat", 6);
    terrain_.Set("uSplatted", splat ? 1 : 0);
    terrain_.Set("uTile", tile);
    terrain_.Set("uLayerSet", set);
    b->mesh->Draw();

    std::vector<glm::mat4> trunks, crowns;
    Trees(*b, &pass.eye, t.treeDistance, &view, trunks, crowns);
    instanced_.Use();
    pass.Apply(instanced_);
    instanced_.Set("uTextured", 0);
    instanced_.Set("uTexture", 0);
    instanced_.Set("uColor", kTrunkColor);
    instances_.Draw(*trunk_, trunks);
    instanced_.Set("uColor", kCrownColor);
    instances_.Draw(*crown_, crowns);

    // Grass near the eye, thinned by the density, both sides of each blade drawn.
    GLuint grass = t.grassTexture ? textures.Get(*t.grassTexture) : 0;
    if (!grass) continue;
    const glm::mat4& toWorld = t.transform().localToWorldMatrix();
    float reach = t.detailObjectDistance, density = std::clamp(t.detailObjectDensity, 0.0f, 1.0f);
    scratch_.clear();
    for (const Chunk& chunk : b->grass) {
      glm::vec3 centre = glm::vec3(toWorld * glm::vec4(chunk.centre, 1));
      glm::vec2 across(centre.x - pass.eye.x, centre.z - pass.eye.z);
      // On an unscaled terrain a chunk's corner lies about 11.3 m from its centre, so the 16 m
      // margin keeps chunks that only partly reach into range. Height is left out, as the stored
      // centre lies at local height 0.
      if (chunk.tufts.empty() || glm::length(across) > reach + kChunk) continue;
      for (const Tuft& tuft : chunk.tufts) {
        // Ranks are fixed and below 1, so density 1 keeps every tuft, 0 keeps none, and 0.4 keeps
        // the same 40% or so each frame.
        if (tuft.rank >= density) continue;
        glm::vec3 at = glm::vec3(toWorld * glm::vec4(tuft.position, 1));
        if (glm::length(at - pass.eye) > reach || !view.Sees(at, 1)) continue;
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1), at), tuft.angle, glm::vec3(0, 1, 0));
        // The matrices apply from right to left: a tuft is scaled about its foot, turned, then
        // moved into place.
        scratch_.push_back(glm::scale(m, glm::vec3(t.grassSize.x, t.grassSize.y, t.grassSize.x) * tuft.scale));
      }
    }
    glDisable(GL_CULL_FACE);
    grass_.Use();
    pass.Apply(grass_);
    grass_.Set("uTexture", 0);
    glBindTexture(GL_TEXTURE_2D, grass);
    instances_.Draw(*tuft_, scratch_);
    // The next terrain's grid and trees expect culling to be on.
    glEnable(GL_CULL_FACE);
  }
  // Counter-clockwise is GL's default winding, put back for whatever is drawn next.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
