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
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileCells;
  // The border lets each tile see the walls just past its edge, so neighbouring tiles meet cleanly.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  return cfg;
}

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
    areas.push_back(g.walkable[static_cast<size_t>(t)] ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }

  std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), static_cast<int>(g.vertices.size() / 3), indices.data(),
                            areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return false;

  std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
  if (contours->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
  std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return false;
  if (polys->npolys == 0) return true;
  for (int i = 0; i < polys->npolys; ++i) {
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
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  rcVcopy(p.bmin, polys->bmin);
  rcVcopy(p.bmax, polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  return dtCreateNavMeshData(&p, &out.data, &out.size);
}

int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& g, const NavBuildSettings& s, Log& log) {
  if (g.empty()) return nullptr;
  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);
  int gridWidth = 0, gridHeight = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gridWidth, &gridHeight);
  const int tilesX = std::max(1, (gridWidth + s.tileCells - 1) / s.tileCells);
  const int tilesZ = std::max(1, (gridHeight + s.tileCells - 1) / s.tileCells);
  const int tileBits = BitsFor(tilesX * tilesZ);
  if (kRefBits - tileBits < kMinPolyBits) {
    log.Error("Navigation: the level is too large for a navigation mesh (" + std::to_string(tilesX) + " by " +
              std::to_string(tilesZ) + " tiles)");
    return nullptr;
  }

  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  const float tileWidth = static_cast<float>(s.tileCells) * s.cellSize;
  params.tileWidth = tileWidth;
  params.tileHeight = tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kRefBits - tileBits);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    log.Error("Navigation: the navigation mesh could not be set up");
    return nullptr;
  }
  auto result = std::make_unique<NavMesh>(mesh);

  // Each triangle goes to every tile whose bordered area its footprint touches.
  const float border = static_cast<float>(TileConfig(s).borderSize) * s.cellSize;
  std::vector<std::vector<int>> perTile(static_cast<size_t>(tilesX * tilesZ));
  for (int t = 0; t < g.triangleCount(); ++t) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    auto tileOf = [&](float coordinate, float originCoordinate, int count) {
      return std::clamp(static_cast<int>(std::floor((coordinate - originCoordinate) / tileWidth)), 0, count - 1);
    };
    for (int z = tileOf(lo[1] - border, bmin[2], tilesZ); z <= tileOf(hi[1] + border, bmin[2], tilesZ); ++z)
      for (int x = tileOf(lo[0] - border, bmin[0], tilesX); x <= tileOf(hi[0] + border, bmin[0], tilesX); ++x)
        perTile[static_cast<size_t>(z * tilesX + x)].push_back(t);
  }

  rcContext ctx(false);
  int built = 0;
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      const auto& tris = perTile[static_cast<size_t>(z * tilesX + x)];
      if (tris.empty()) continue;
      Tile tile;
      bool ok = BuildTile(ctx, g, tris, x, z, bmin, bmax[1], bmin[1], s, tile);
      if (ok && tile.data && dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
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
  if (built == 0 || !result->ok()) return nullptr;
  return result;
}

}  // namespace platform
