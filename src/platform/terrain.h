#pragma once
// Heightmap terrain: heights from a grey picture over a rectangle from the
// object's position, textures painted by a splat map, grass where the first
// layer is painted, trees at listed places, and the distances and density they
// are drawn with. Heights work headless (a TerrainCollider makes them solid);
// the renderer draws the rest.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace platform {

struct TerrainLayer {
  Ref<Texture> texture;
  float tileSize = 10;  // metres one repeat of the texture covers
  static void Describe(TypeInfo<TerrainLayer>& t);
};

class Terrain : public Behaviour {
 public:
  float detailObjectDensity = 1;     // 0..1 of the painted details drawn
  float treeDistance = 5000;         // metres
  float detailObjectDistance = 80;   // metres
  float basemapDistance = 1000;      // metres beyond which the low-detail texture is drawn

  // Black is the terrain's base, white its top; the top row is its far (+z) edge. 16-bit greys keep fine steps.
  Ref<Texture> heightmap;
  vec3 size{100, 10, 100};  // metres along x, up and along z, from the object's position
  // Red, green, blue and alpha weigh the first four layers; the top row is the far edge.
  Ref<Texture> splatmap;
  std::vector<TerrainLayer> layers;
  Ref<Texture> grassTexture;
  float grassPerSquareMetre = 2;  // at full density where the first layer is painted
  vec2 grassSize{0.6f, 0.45f};    // metres wide and tall
  std::vector<vec2> trees;        // metres from the terrain's corner along x and z
  vec2 treeHeight{6, 9};          // metres, lowest and highest

  static void Describe(TypeInfo<Terrain>& t);
  // The first enabled terrain on an active object, or none.
  static Ref<Terrain> activeTerrain(World& world);

  // The world height of the surface under a world point, held at the edges beyond the terrain.
  float SampleHeight(vec3 worldPosition) const;
  // Heights 0..1 of the grid's points, row by row from the near (-z) edge; a flat 2 x 2 grid without a heightmap.
  const std::vector<float>& heights() const;
  int gridX() const;
  int gridZ() const;
  // A grid point in the object's space.
  vec3 GridPoint(int x, int z) const;
  // The weights of the first four layers at a point in the object's space, from the splat map (all on the first without one).
  vec4 SplatAt(float localX, float localZ) const;

 private:
  struct Grid {
    bool loaded = false;
    int x = 2, z = 2;
    std::vector<float> heights{0, 0, 0, 0};
    int splatWidth = 0, splatHeight = 0;
    std::vector<unsigned char> splat;  // rgba, top row first
  };
  const Grid& grid() const;
  float LocalHeight(float localX, float localZ) const;

  mutable Grid grid_;
};

}  // namespace platform
