#pragma once
// Builds a tiled navigation mesh from level triangles with Recast. Internal to the navigation layer.

#include <memory>

#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"

namespace platform {

class Log;

// The one agent size every mesh is built for, and the grid it is sampled on.
struct NavBuildSettings {
  float cellSize = 0.2f;
  // Rasterising puts the mesh up to one cell above the floor it covers.
  float cellHeight = 0.05f;
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  int tileCells = 64;           // cells along each side of a tile
};

// None when nothing in `geometry` is walkable; failures are error lines.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings, Log& log);
// Builds again, from `geometry`, the tiles of `mesh` that the area from `lo` to `hi` (x, z) shapes; the rest
// of the mesh, and its polygons' references, stay as they are.
void RebuildNavMeshArea(NavMesh& mesh, const NavGeometry& geometry, vec2 lo, vec2 hi, const NavBuildSettings& settings,
                        Log& log);

}  // namespace platform
