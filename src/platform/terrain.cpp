/*
 * Loads a height grid and layer weights from two pictures and answers point queries about them.
 * Queries that need either go through grid(), which reads both pictures on its first call and
 * keeps the result in a mutable member, so const methods share one load. Stored heights stay 0..1
 * and are multiplied by size.y when a point or surface height is asked for, so a new size applies
 * without reloading.
 */
#include "platform/terrain.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace platform {

void TerrainLayer::Describe(TypeInfo<TerrainLayer>& t) {
  t.field("texture", &TerrainLayer::texture).field("tileSize", &TerrainLayer::tileSize);
}

void Terrain::Describe(TypeInfo<Terrain>& t) {
  t.field("detailObjectDensity", &Terrain::detailObjectDensity)
      .field("treeDistance", &Terrain::treeDistance)
      .field("detailObjectDistance", &Terrain::detailObjectDistance)
      .field("basemapDistance", &Terrain::basemapDistance)
      .field("heightmap", &Terrain::heightmap)
      .field("size", &Terrain::size)
      .field("splatmap", &Terrain::splatmap)
      .field("layers", &Terrain::layers)
      .field("grassTexture", &Terrain::grassTexture)
      .field("grassPerSquareMetre", &Terrain::grassPerSquareMetre)
      .field("grassSize", &Terrain::grassSize)
      .field("trees", &Terrain::trees)
      .field("treeHeight", &Terrain::treeHeight);
}
PLATFORM_COMPONENT(Terrain);

Ref<Terrain> Terrain::activeTerrain(World& world) {
  for (const auto& terrain : world.FindObjectsOfType<Terrain>())
    if (terrain->enabled()) return terrain;
  return nullptr;
}

const Terrain::Grid& Terrain::grid() const {
  if (grid_.loaded) return grid_;
  // Set before reading, so a picture that fails is logged once and not tried again; the flat
  // default grid then stays. Pictures assigned after the first query are not read.
  grid_.loaded = true;
  World& w = gameObject().world();
  auto file = [&](const Texture& t) { return (w.resources().contentDir() / (t.path() + ".png")).string(); };
  if (heightmap) {
    int width = 0, height = 0, channels = 0;
    // The flip setting is global to stb_image, so it is set before each load; the row order below
    // depends on it.
    stbi_set_flip_vertically_on_load(0);
    stbi_us* pixels = stbi_load_16(file(*heightmap).c_str(), &width, &height, &channels, 1);
    // Two points a side make the smallest cell; GridPoint would divide by zero with one. Pixels
    // can be non-null here, so they are freed after both branches.
    if (!pixels || width < 2 || height < 2) {
      w.log().Error("terrain '" + gameObject().name() + "': cannot read heightmap " + file(*heightmap) +
                    (pixels ? ": it needs at least 2 x 2 pixels" : std::string(": ") + stbi_failure_reason()));
    } else {
      grid_.x = width;
      grid_.z = height;
      // With height 3, z = 0 is filled from picture row 2 and z = 2 from row 0.
      grid_.heights.resize(static_cast<size_t>(width) * height);
      // The picture's top row is the far edge; the grid runs from the near one.
      for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
          grid_.heights[static_cast<size_t>(z) * width + x] =
              pixels[static_cast<size_t>(height - 1 - z) * width + x] / 65535.0f;
    }
    if (pixels) stbi_image_free(pixels);
  }
  if (splatmap) {
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load(file(*splatmap).c_str(), &width, &height, &channels, 4);
    if (!pixels) {
      w.log().Error("terrain '" + gameObject().name() + "': cannot read splatmap " + file(*splatmap) + ": " +
                    stbi_failure_reason());
    } else {
      grid_.splatWidth = width;
      grid_.splatHeight = height;
      // Rows stay top first here, unlike the heights, so SplatAt turns z round instead.
      grid_.splat.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
      stbi_image_free(pixels);
    }
  }
  return grid_;
}

const std::vector<float>& Terrain::heights() const { return grid().heights; }
int Terrain::gridX() const { return grid().x; }
int Terrain::gridZ() const { return grid().z; }

// Indices outside the grid are held at its edge. With 5 points along an x size of 100, x = 2 lies
// at 100 * 2 / 4 = 50.
vec3 Terrain::GridPoint(int x, int z) const {
  const Grid& g = grid();
  x = std::clamp(x, 0, g.x - 1);
  z = std::clamp(z, 0, g.z - 1);
  return {size.x * static_cast<float>(x) / static_cast<float>(g.x - 1), g.heights[static_cast<size_t>(z) * g.x + x] * size.y,
          size.z * static_cast<float>(z) / static_cast<float>(g.z - 1)};
}

float Terrain::LocalHeight(float localX, float localZ) const {
  const Grid& g = grid();
  // The grid's two triangles per cell, split as the collider's are, so heights match what bodies stand on.
  float fx = std::clamp(localX / size.x, 0.0f, 1.0f) * static_cast<float>(g.x - 1);
  float fz = std::clamp(localZ / size.z, 0.0f, 1.0f) * static_cast<float>(g.z - 1);
  // The cell index stops at the second-last point, so the far edge falls in the last cell instead
  // of reading past the grid: with 5 points, fx = 4 gives x = 3 and u = 1.
  int x = std::min(static_cast<int>(fx), g.x - 2), z = std::min(static_cast<int>(fz), g.z - 2);
  float u = fx - static_cast<float>(x), v = fz - static_cast<float>(z);
  auto h = [&](int i, int j) { return g.heights[static_cast<size_t>(z + j) * g.x + (x + i)]; };
  // Each triangle is interpolated from its own right-angled corner, and both agree on the diagonal
  // u + v = 1. With h(1,1) = 1 and the other corners 0, u = v = 0.75 gives 1 - 0.25 - 0.25 = 0.5.
  float value = u + v <= 1 ? h(0, 0) + (h(1, 0) - h(0, 0)) * u + (h(0, 1) - h(0, 0)) * v
                           : h(1, 1) + (h(0, 1) - h(1, 1)) * (1 - u) + (h(1, 0) - h(1, 1)) * (1 - v);
  return value * size.y;
}

float Terrain::SampleHeight(vec3 worldPosition) const {
  vec3 local = transform().InverseTransformPoint(worldPosition);
  return transform().TransformPoint({local.x, LocalHeight(local.x, local.z), local.z}).y;
}

vec4 Terrain::SplatAt(float localX, float localZ) const {
  const Grid& g = grid();
  if (g.splat.empty()) return {1, 0, 0, 0};
  int x = std::clamp(static_cast<int>(localX / size.x * static_cast<float>(g.splatWidth)), 0, g.splatWidth - 1);
  // Row 0 is the far edge. With 4 rows, z = 0 gives 4, which the clamp brings to row 3, the near
  // edge. The nearest pixel is taken without blending.
  int row = std::clamp(static_cast<int>((1 - localZ / size.z) * static_cast<float>(g.splatHeight)), 0, g.splatHeight - 1);
  const unsigned char* p = &g.splat[(static_cast<size_t>(row) * g.splatWidth + x) * 4];
  return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace platform
