#pragma once
// A built navigation mesh with the query object that searches it. Internal to the navigation layer.

#include <optional>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math.h"

namespace platform {

inline vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }

class NavMesh {
 public:
  struct Point {
    dtPolyRef poly = 0;
    vec3 position{0};
  };

  // Takes ownership of `mesh`; false from ok() when its query could not be set up.
  explicit NavMesh(dtNavMesh* mesh);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool ok() const { return ok_; }
  dtNavMeshQuery& query() { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }

  // The point of the mesh nearest to `point` inside the box of half size `halfExtents` around it.
  std::optional<Point> Nearest(vec3 point, vec3 halfExtents);

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  dtQueryFilter filter_;
  bool ok_ = false;
};

}  // namespace platform
