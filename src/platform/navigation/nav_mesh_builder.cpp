/*
 * Builds a tiled Detour navigation mesh by running Recast on one tile at a time. A full build
 * sizes the tile grid, divides the polygon reference bits and fills the whole grid, while an area
 * rebuild refills just the tiles that a changed rectangle reaches. Both sort triangles into tiles
 * first and then swap each tile's data in the mesh. The grid is fixed at the full build, so tile
 * coordinates keep their meaning across rebuilds. A tile that fails is logged and left empty
 * without stopping the others.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/log.h"

namespace platform {

namespace {

// Tiles and polygons share the bits of a 32-bit polygon reference; keep at least this many for polygons.
constexpr int kRefBits = 22;
constexpr int kMinPolyBits = 8;
// Poly flag every walkable polygon carries, so the default query filter accepts it.
constexpr unsigned short kWalkableFlag = 1;

// These deleters return Recast objects through Recast's own free functions, so the early returns
// in BuildTile release whatever was allocated so far.
struct FreeHeightfield {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

rcConfig TileConfig(const NavBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent is never given more room than
  // it needs. With cells 0.25 wide and 0.2 high, a height of 1.9 becomes 10, a climb of 0.5
  // becomes 2 and a radius of 0.6 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Converts 12 world units to cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so the ground they cover changes with the cell size: 64
  // cells of 0.25 are 4 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileCells;
  // The border lets each tile see the walls just past its edge, so neighbouring tiles meet cleanly.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The grid holds the tile and a border on both sides: 64 cells with a radius of 2 have a border
  // of 5 and a width of 74.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

// The data is allocated by Detour and nothing here frees it: it must be handed to the mesh or
// passed to dtFree. It stays null for a tile without walkable ground.
struct Tile {
  unsigned char* data = nullptr;
  int size = 0;
};

// One tile's mesh data, or none when nothing in it is walkable.
bool BuildTile(rcContext& ctx, const NavGeometry& g, const std::vector<int>& tris, int tx, int ty, const float* origin,
               float top, float bottom, const NavBuildSettings& s, Tile& out) {
  rcConfig cfg = TileConfig(s);
  const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The box is the tile grown by its border. With an origin of 0, tiles 16 wide and a border of
  // 1.25, tile 1 spans 14.75 to 33.25.
  cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWidth - border;
  cfg.bmin[1] = bottom;
  cfg.bmin[2] = origin[2] + static_cast<float>(ty) * tileWidth - border;
  cfg.bmax[0] = origin[0] + static_cast<float>(tx + 1) * tileWidth + border;
  cfg.bmax[1] = top;
  cfg.bmax[2] = origin[2] + static_cast<float>(ty + 1) * tileWidth + border;

  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(tris.size() * 3);
  areas.reserve(tris.size());
  for (int t : tris) {
    indices.insert(indices.end(), g.triangles.begin() + t * 3, g.triangles.begin() + t * 3 + 3);
    // Steep triangles are still rasterized, as unwalkable area, so that they block the space they
    // fill.
    areas.push_back(g.walkable[static_cast<size_t>(t)] ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }

  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3), indices.data(),
                            areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return false;
  // The order matters: this filter can make low obstacles such as kerbs walkable, and the next two
  // then take away ledges and spots without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  // The compact field holds all that the later steps need, so the larger one is freed early to
  // keep peak memory down.
  solid.reset();
  // Shrinking the ground by the radius lets the agent's centre go right up to a polygon's edge.
  // The distance field has to exist before regions are built from it.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return false;

  std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
  // Success without data: the caller neither counts this tile nor logs it.
  if (contours->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
  std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return false;
  if (polys->npolys == 0) return true;
  for (int i = 0; i < polys->npolys; ++i) {
    // Read before the area is overwritten on the next line.
    bool walkable = polys->areas[i] == RC_WALKABLE_AREA;
    polys->areas[i] = 0;
    polys->flags[i] = walkable ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams p{};
  p.verts = polys->verts;
  p.vertCount = polys->nverts;
  p.polys = polys->polys;
  p.polyAreas = polys->areas;
  p.polyFlags = polys->flags;
  p.polyCount = polys->npolys;
  p.nvp = polys->nvp;
  p.detailMeshes = detail->meshes;
  p.detailVerts = detail->verts;
  p.detailVertsCount = detail->nverts;
  p.detailTris = detail->tris;
  p.detailTriCount = detail->ntris;
  // Detour takes these in world units, unlike the cell counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  // Recast has already taken the border off these bounds, so they are the tile's own and not those
  // of cfg.
  rcVcopy(p.bmin, polys->bmin);
  rcVcopy(p.bmax, polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  return dtCreateNavMeshData(&p, &out.data, &out.size);
}

// The smallest number of bits whose power of two reaches the count: 1 gives 0, 5 gives 3 and 8
// gives 3.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// The tiles, from (x0, z0) to (x1, z1) inclusive, that need rebuilding.
struct TileRange {
  int x0, z0, x1, z1;
  int width() const { return x1 - x0 + 1; }
  bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// Builds the tiles of the range from the geometry and puts them into the mesh in place of what was there;
// the number built, each failure an error line.
int BuildTiles(NavMesh& mesh, const NavGeometry& g, const TileRange& range, const NavBuildSettings& s, Log& log) {
  const NavTileGrid& grid = mesh.grid();
  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);
  const float origin[3] = {grid.originX, bmin[1], grid.originZ};

  // Each triangle goes to every tile whose bordered area its footprint touches.
  const float border = static_cast<float>(TileConfig(s).borderSize) * s.cellSize;
  // Stored row by row from the range's corner: for x 2 to 4 and z 1 to 2, tile (3, 2) is at 1 * 3
  // + 1 = 4.
  std::vector<std::vector<int>> perTile(static_cast<size_t>(range.width() * (range.z1 - range.z0 + 1)));
  auto tileOf = [&](float coordinate, float originCoordinate, int count) {
    // Clamping keeps geometry on or past the rim in an edge tile: with 4 tiles of 16, coordinate
    // 64 gives 4 and becomes 3.
    return std::clamp(static_cast<int>(std::floor((coordinate - originCoordinate) / grid.tileWidth)), 0, count - 1);
  };
  for (int t = 0; t < g.triangleCount(); ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    for (int z = tileOf(lo[1] - border, grid.originZ, grid.tilesZ); z <= tileOf(hi[1] + border, grid.originZ, grid.tilesZ); ++z)
      for (int x = tileOf(lo[0] - border, grid.originX, grid.tilesX); x <= tileOf(hi[0] + border, grid.originX, grid.tilesX);
           ++x)
        if (range.Contains(x, z)) perTile[static_cast<size_t>((z - range.z0) * range.width() + (x - range.x0))].push_back(t);
  }

  dtNavMesh& detour = mesh.detour();
  // Called before any tile goes, so that no kept answer outlives its polygon.
  mesh.TilesChanged();
  rcContext ctx(false);
  int built = 0;
  for (int z = range.z0; z <= range.z1; ++z) {
    for (int x = range.x0; x <= range.x1; ++x) {
      // Removed before the empty check, so a tile that lost all its triangles disappears, and
      // because addTile refuses a place that is taken.
      if (dtTileRef old = detour.getTileRefAt(x, z, 0)) detour.removeTile(old, nullptr, nullptr);
      const auto& tris = perTile[static_cast<size_t>((z - range.z0) * range.width() + (x - range.x0))];
      if (tris.empty()) continue;
      Tile tile;
      bool ok = BuildTile(ctx, g, tris, x, z, origin, bmax[1], bmin[1], s, tile);
      if (ok && tile.data && dtStatusFailed(detour.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // The mesh owns the data only once addTile succeeds; after a failure it is still ours to
        // free.
        dtFree(tile.data);
        ok = false;
      }
      if (!ok) {
        log.Error("Navigation: tile " + std::to_string(x) + ", " + std::to_string(z) + " could not be built");
        continue;
      }
      if (tile.data) ++built;
    }
  }
  return built;
}

}  // namespace

std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& g, const NavBuildSettings& s, Log& log) {
  if (g.empty()) return nullptr;
  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);
  int gridWidth = 0, gridHeight = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gridWidth, &gridHeight);
  NavTileGrid grid;
  grid.originX = bmin[0];
  grid.originZ = bmin[2];
  grid.tileWidth = static_cast<float>(s.tileCells) * s.cellSize;
  // Rounds up, so a partly covered tile counts: 130 cells in tiles of 64 make 3.
  grid.tilesX = std::max(1, (gridWidth + s.tileCells - 1) / s.tileCells);
  grid.tilesZ = std::max(1, (gridHeight + s.tileCells - 1) / s.tileCells);
  const int tileBits = BitsFor(grid.tilesX * grid.tilesZ);
  // More than 14 tile bits is refused: 100 by 100 tiles need 14 and leave 8 for polygons, while
  // 200 by 100 need 15 and leave 7.
  if (kRefBits - tileBits < kMinPolyBits) {
    log.Error("Navigation: the level is too large for a navigation mesh (" + std::to_string(grid.tilesX) + " by " +
              std::to_string(grid.tilesZ) + " tiles)");
    return nullptr;
  }

  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = grid.tileWidth;
  params.tileHeight = grid.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kRefBits - tileBits);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    log.Error("Navigation: the navigation mesh could not be set up");
    return nullptr;
  }
  // The mesh is owned from here on, so the null return below frees it too.
  auto result = std::make_unique<NavMesh>(mesh, grid);
  int built = BuildTiles(*result, g, TileRange{0, 0, grid.tilesX - 1, grid.tilesZ - 1}, s, log);
  if (built == 0 || !result->ok()) return nullptr;
  return result;
}

// The corners lo and hi lie in the x-z plane, with z in their y. The geometry must be the whole
// level's, since each tile in reach is rebuilt from it alone.
void RebuildNavMeshArea(NavMesh& mesh, const NavGeometry& g, vec2 lo, vec2 hi, const NavBuildSettings& s, Log& log) {
  if (g.empty()) return;
  const NavTileGrid& grid = mesh.grid();
  // The walls of one tile shape its neighbours' edges too, through their borders.
  const float border = static_cast<float>(TileConfig(s).borderSize) * s.cellSize;
  // Not clamped to the grid, unlike in BuildTiles, so an area wholly outside yields an inverted
  // range: tiles 5 to 6 of a 4-wide grid give x0 = 5 and x1 = 3, and nothing is rebuilt.
  auto tileOf = [&](float coordinate, float originCoordinate) {
    return static_cast<int>(std::floor((coordinate - originCoordinate) / grid.tileWidth));
  };
  TileRange range{std::max(0, tileOf(lo.x - border, grid.originX)), std::max(0, tileOf(lo.y - border, grid.originZ)),
                  std::min(grid.tilesX - 1, tileOf(hi.x + border, grid.originX)),
                  std::min(grid.tilesZ - 1, tileOf(hi.y + border, grid.originZ))};
  if (range.x0 > range.x1 || range.z0 > range.z1) return;
  BuildTiles(mesh, g, range, s, log);
}

}  // namespace platform
