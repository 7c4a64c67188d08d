#pragma once
// A built navigation mesh with the query object that searches it. Internal to the navigation layer.

#include <cstdint>
#include <optional>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math.h"

namespace platform {

inline vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }

// How the mesh is cut into square tiles over the x-z plane, from the corner of the level's bounds.
struct NavTileGrid {
  float originX = 0, originZ = 0;
  float tileWidth = 1;
  int tilesX = 1, tilesZ = 1;
};

class NavMesh {
 public:
  struct Point {
    dtPolyRef poly = 0;
    vec3 position{0};
  };

  // Takes ownership of `mesh`; false from ok() when its query could not be set up.
  NavMesh(dtNavMesh* mesh, const NavTileGrid& grid);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool ok() const { return ok_; }
  dtNavMesh& detour() { return *mesh_; }
  const NavTileGrid& grid() const { return grid_; }
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }

  // The point of the mesh nearest to `point` inside the box of half size `halfExtents` around it. The last
  // answer is kept: a crowd chasing one target asks the same each step.
  std::optional<Point> Nearest(vec3 point, vec3 halfExtents);
  // Tiles were built again or taken away: the kept answer may be gone, and polygons with it.
  void TilesChanged() {
    asked_.reset();
    ++tilesVersion_;
  }
  // Counts the changes: while it stays the same, every polygon once found is still there.
  uint64_t tilesVersion() const { return tilesVersion_; }

 private:
  std::optional<Point> Search(vec3 point, vec3 halfExtents);

  dtNavMesh* mesh_;
  NavTileGrid grid_;
  dtNavMeshQuery* query_;
  dtQueryFilter filter_;
  bool ok_ = false;
  uint64_t tilesVersion_ = 0;
  struct Asked {
    vec3 point, halfExtents;
    std::optional<Point> found;
  };
  std::optional<Asked> asked_;
};

}  // namespace platform
