#include "platform/navigation/agent_path.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kMaxPathPolys = 512;
// Corners looked at when measuring what is left of a path; past them the rest is taken as a straight line.
constexpr int kMaxCorners = 128;
// How far from the mesh an agent or a destination may be and still be placed on it.
constexpr vec3 kPlaceExtents{2, 4, 2};

struct Corners {
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  int count = 0;
};

}  // namespace

AgentPath::AgentPath() { corridor_.init(kMaxPathPolys); }

bool AgentPath::Attach(NavMesh& mesh, vec3 position) {
  auto nearest = mesh.Nearest(position, kPlaceExtents);
  onMesh_ = nearest.has_value();
  hasPath_ = false;
  remaining_ = 0;
  if (!onMesh_) return false;
  corridor_.reset(nearest->poly, &nearest->position.x);
  steering_ = nearest->position;
  return true;
}

void AgentPath::Detach() {
  onMesh_ = false;
  hasPath_ = false;
  remaining_ = 0;
}

bool AgentPath::PathTo(NavMesh& mesh, vec3 target) {
  if (!onMesh_) return false;
  auto end = mesh.Nearest(target, kPlaceExtents);
  // A target that moves within the polygon the path ends in, as a chased one mostly does, keeps the path.
  if (end && hasPath_ && end->poly == corridor_.getLastPoly()) {
    corridor_.moveTargetPosition(&end->position.x, &mesh.query(), &mesh.filter());
    Refresh(mesh);
    return true;
  }
  DropPath();
  if (!end) return false;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  const float* start = corridor_.getPos();
  dtStatus status = mesh.query().findPath(corridor_.getFirstPoly(), end->poly, start, &end->position.x, &mesh.filter(),
                                          polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // A search cut short by its own limits still heads the right way; anything else that stops short of the
  // target's polygon means the target lies on a part of the mesh this one does not reach.
  bool truncated = dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  vec3 goal = end->position;
  if (polys[count - 1] != end->poly) {
    if (!truncated) return false;
    float closest[3];
    if (dtStatusFailed(mesh.query().closestPointOnPoly(polys[count - 1], &end->position.x, closest, nullptr)))
      return false;
    goal = ToVec3(closest);
  }
  corridor_.setCorridor(&goal.x, polys, count);
  hasPath_ = true;
  Refresh(mesh);
  return true;
}

void AgentPath::DropPath() {
  if (onMesh_) corridor_.reset(corridor_.getFirstPoly(), corridor_.getPos());
  hasPath_ = false;
  remaining_ = 0;
  steering_ = position();
}

void AgentPath::Advance(NavMesh& mesh, float distance, float stoppingDistance) {
  if (!hasPath_) return;
  float step = std::min(distance, remaining_ - stoppingDistance);
  if (step <= 0) return;
  Corners c;
  c.count = corridor_.findCorners(c.verts, c.flags, c.polys, kMaxCorners, &mesh.query(), &mesh.filter());
  // Corner by corner, so the corridor follows each leg rather than a shortcut through a wall.
  for (int i = 0; i < c.count && step > 0; ++i) {
    vec3 from = position();
    vec3 corner = ToVec3(&c.verts[i * 3]);
    float leg = glm::distance(from, corner);
    vec3 to = leg <= step ? corner : from + (corner - from) * (step / leg);
    step -= std::min(leg, step);
    if (!corridor_.movePosition(&to.x, &mesh.query(), &mesh.filter())) break;
  }
  Refresh(mesh);
}

void AgentPath::Nudge(NavMesh& mesh, vec3 offset) {
  if (!onMesh_) return;
  vec3 to = position() + offset;
  // The corridor slides along the surface and stops at the mesh's edge, as a crowd agent's does.
  if (corridor_.movePosition(&to.x, &mesh.query(), &mesh.filter()) && hasPath_) Refresh(mesh);
}

void AgentPath::Refresh(NavMesh& mesh) {
  Corners c;
  c.count = corridor_.findCorners(c.verts, c.flags, c.polys, kMaxCorners, &mesh.query(), &mesh.filter());
  vec3 at = position();
  steering_ = c.count > 0 ? ToVec3(c.verts) : at;
  float total = 0;
  for (int i = 0; i < c.count; ++i) {
    vec3 corner = ToVec3(&c.verts[i * 3]);
    total += glm::distance(at, corner);
    at = corner;
  }
  if (c.count == kMaxCorners && !(c.flags[c.count - 1] & DT_STRAIGHTPATH_END))
    total += glm::distance(at, ToVec3(corridor_.getTarget()));
  remaining_ = total;
}

}  // namespace platform
