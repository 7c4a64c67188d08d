#include "platform/navigation/nav_mesh.h"

namespace platform {

namespace {
// Search nodes per query: enough for a path across a large map of open ground.
constexpr int kMaxSearchNodes = 4096;
}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh, const NavTileGrid& grid) : mesh_(mesh), grid_(grid), query_(dtAllocNavMeshQuery()) {
  ok_ = query_ && dtStatusSucceed(query_->init(mesh_, kMaxSearchNodes));
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::optional<NavMesh::Point> NavMesh::Nearest(vec3 point, vec3 halfExtents) {
  if (asked_ && asked_->point == point && asked_->halfExtents == halfExtents) return asked_->found;
  asked_ = Asked{point, halfExtents, Search(point, halfExtents)};
  return asked_->found;
}

std::optional<NavMesh::Point> NavMesh::Search(vec3 point, vec3 halfExtents) {
  Point found;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &found.poly, nearest)) || !found.poly)
    return std::nullopt;
  found.position = ToVec3(nearest);
  // The search clamps its box to each tile's bounds, so it can answer from outside the box.
  vec3 offset = glm::abs(found.position - point);
  if (offset.x > halfExtents.x || offset.y > halfExtents.y || offset.z > halfExtents.z) return std::nullopt;
  return found;
}

}  // namespace platform
