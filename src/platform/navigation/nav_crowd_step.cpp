// One step of the crowd: paths checked and searched again where the mesh changed under them, neighbours and
// walls gathered, each agent steered along its corridor and round the others, moved, pushed apart from those it
// overlaps and kept on the mesh.

#include <algorithm>
#include <cmath>
#include <optional>

#include <DetourCommon.h>

#include "platform/navigation/nav_crowd.h"

namespace platform {

namespace {

// How far round an agent that lost its floor a new place for it is looked for.
constexpr float kPlaceAgainExtents[3] = {4, 3, 4};
// Polygons of the corridor ahead that are checked each step.
constexpr int kCheckedAhead = 10;
// Seconds a path that stops short of its target is kept before it is searched again.
constexpr float kReplanDelay = 1;
// Seconds between looks for a shorter way through the polygons ahead; one agent looks per step.
constexpr float kTopologyPeriod = 0.5f;
// Overlaps are resolved in this many rounds, each taking away this share of what is left.
constexpr int kPushRounds = 4;
constexpr float kPushShare = 0.7f;
// How much farther than a step ago an agent's farthest kept neighbour may be, at first guess.
constexpr float kNeighbourDrift = 0.25f;
// Steps between the turns of an agent in a close pack to look for its nearest neighbours afresh.
constexpr unsigned kPackLookSteps = 2;
// Beyond the speed it wants, how far an agent's sampled velocities may reach in a second.
constexpr float kReachSlack = 0.01f;
// Nearer than this an agent is at a corner of its path.
constexpr float kAtCorner = 0.01f;
// Slower than this, in metres a second, an agent wants to stand rather than walk a way to dodge from.
constexpr float kLeastWanted = 0.01f;

bool Walking(const dtCrowdAgent& a) { return a.state == DT_CROWDAGENT_STATE_WALKING; }

bool FollowsPath(const dtCrowdAgent& a) {
  return a.targetState != DT_CROWDAGENT_TARGET_NONE && a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Near the end of a path that stops short of its target, kept a while: the way on may have opened.
bool NearShortEnd(const dtCrowdAgent& a) {
  return a.targetReplanTime > kReplanDelay && a.corridor.getPathCount() < kCheckedAhead &&
         a.corridor.getLastPoly() != a.targetRef;
}

// Keeps the agent's nearest neighbours, nearest first.
void AddNeighbour(dtCrowdAgent& a, int other, float distanceSqr) {
  int n = a.nneis;
  int at = n;
  while (at > 0 && a.neis[at - 1].dist > distanceSqr) --at;
  if (at >= DT_CROWDAGENT_MAX_NEIGHBOURS) return;
  int kept = std::min(n, DT_CROWDAGENT_MAX_NEIGHBOURS - 1);
  for (int k = kept; k > at; --k) a.neis[k] = a.neis[k - 1];
  a.neis[at] = {other, distanceSqr};
  a.nneis = std::min(n + 1, DT_CROWDAGENT_MAX_NEIGHBOURS);
}

// Towards the first corner, turned towards the next by as much as the first is near, so it rounds the corner.
void TurnDirection(const dtCrowdAgent& a, float* dir) {
  if (a.ncorners == 0) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* first = &a.cornerVerts[0];
  const float* next = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
  float toFirst[3], toNext[3];
  dtVsub(toFirst, first, a.npos);
  dtVsub(toNext, next, a.npos);
  toFirst[1] = 0;
  toNext[1] = 0;
  float firstLength = dtVlen(toFirst);
  float nextLength = dtVlen(toNext);
  if (nextLength > 0.001f) dtVscale(toNext, toNext, 1.0f / nextLength);
  dtVset(dir, toFirst[0] - toNext[0] * firstLength * 0.5f, 0, toFirst[2] - toNext[2] * firstLength * 0.5f);
  dtVnormalize(dir);
}

void StraightDirection(const dtCrowdAgent& a, float* dir) {
  if (a.ncorners == 0) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &a.cornerVerts[0], a.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// How far the path's end is, up to `range`; `range` while it lies beyond the corners.
float ToEnd(const dtCrowdAgent& a, float range) {
  if (a.ncorners == 0) return range;
  if (!(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
  return std::min(dtVdist2D(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]), range);
}

}  // namespace

void NavCrowd::Update(float deltaTime) {
  if (!(deltaTime > 0)) return;
  // Agents without a path hold their ground: the others steer round them and are pushed off them alone.
  struct Held {
    int agent;
    dtPolyRef poly;
    vec3 position;
  };
  std::vector<Held> held;
  for (int i : active_)
    if (!HasPath(i)) held.push_back({i, Agent(i).corridor.getFirstPoly(), ToVec3(Agent(i).npos)});
  bool tilesChanged = checkedTiles_ != mesh_.tilesVersion();
  checkedTiles_ = mesh_.tilesVersion();
  // Tiles built again may lie otherwise: what was known of their floors is forgotten.
  if (tilesChanged) std::fill(floors_.begin(), floors_.end(), Floor{});
  ChooseSteering();
  CheckPaths(deltaTime, tilesChanged);
  OptimizeTopology(deltaTime);
  FindNeighbours(tilesChanged);
  FindCorners();
  Steer();
  AvoidOthers();
  Advance(deltaTime);
  PushApart();
  KeepOnMesh();
  for (const Held& h : held) {
    dtCrowdAgent& a = Agent(h.agent);
    dtVcopy(a.npos, &h.position.x);
    dtVset(a.vel, 0, 0, 0);
    a.corridor.reset(h.poly, &h.position.x);
  }
}

void NavCrowd::CheckPaths(float deltaTime, bool tilesChanged) {
  dtNavMeshQuery& query = mesh_.query();
  const dtQueryFilter* filter = &mesh_.filter();
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a)) continue;
    a.targetReplanTime += deltaTime;
    bool replan = false;
    // Paths are searched on the mesh as it is, so only a change to it can leave them on polygons that are gone.
    if (!tilesChanged) {
      if (a.targetState == DT_CROWDAGENT_TARGET_VALID && NearShortEnd(a)) Replan(a);
      continue;
    }
    // The floor under it was built again: it takes the nearest place on the new one, keeping the rest of its
    // corridor for the new search to start from.
    if (!query.isValidPolyRef(a.corridor.getFirstPoly(), filter)) {
      dtPolyRef poly = 0;
      float nearest[3];
      dtVcopy(nearest, a.npos);
      query.findNearestPoly(a.npos, kPlaceAgainExtents, filter, &poly, nearest);
      if (!poly) {
        a.corridor.reset(0, a.npos);
        a.partial = false;
        a.boundary.reset();
        a.state = DT_CROWDAGENT_STATE_INVALID;
        continue;
      }
      a.corridor.fixPathStart(poly, nearest);
      a.boundary.reset();
      dtVcopy(a.npos, nearest);
      replan = true;
    }
    if (!FollowsPath(a)) continue;
    if (a.targetState != DT_CROWDAGENT_TARGET_FAILED && !query.isValidPolyRef(a.targetRef, filter)) {
      float nearest[3];
      dtVcopy(nearest, a.targetPos);
      a.targetRef = 0;
      query.findNearestPoly(a.targetPos, kPlaceAgainExtents, filter, &a.targetRef, nearest);
      dtVcopy(a.targetPos, nearest);
      replan = true;
      if (!a.targetRef) {
        a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
        a.partial = false;
        a.targetState = DT_CROWDAGENT_TARGET_NONE;
        continue;
      }
    }
    if (!a.corridor.isValid(kCheckedAhead, &query, filter)) replan = true;
    if (a.targetState == DT_CROWDAGENT_TARGET_VALID && NearShortEnd(a)) replan = true;
    if (replan) Replan(a);
  }
}

void NavCrowd::Replan(dtCrowdAgent& a) {
  // Searched at once; when nothing of the way is left the agent stands where it is.
  if (Plan(a, a.targetRef, ToVec3(a.targetPos), true)) return;
  a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
  a.partial = false;
  a.targetState = DT_CROWDAGENT_TARGET_FAILED;
}

void NavCrowd::OptimizeTopology(float deltaTime) {
  dtCrowdAgent* longest = nullptr;
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a) || !FollowsPath(a) || !(a.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
    a.topologyOptTime += deltaTime;
    if (a.topologyOptTime >= kTopologyPeriod && (!longest || a.topologyOptTime > longest->topologyOptTime))
      longest = &a;
  }
  if (!longest) return;
  CaughtUp(*longest).optimizePathTopology(&mesh_.query(), &mesh_.filter());
  longest->topologyOptTime = 0;
}

void NavCrowd::FindNeighbours(bool tilesChanged) {
  gridItems_.clear();
  float widest = 0;
  for (int i : active_) {
    const dtCrowdAgent& a = Agent(i);
    gridItems_.push_back({i, a.npos[0], a.npos[2]});
    widest = std::max(widest, a.params.collisionQueryRange);
  }
  // Cells a quarter as wide as the widest look round an agent: in a pack its nearest are in the cells next to its own.
  grid_.Build(gridItems_, std::max(widest * 0.25f, 0.1f));
  dtNavMeshQuery& query = mesh_.query();
  const dtQueryFilter* filter = &mesh_.filter();
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a)) continue;
    float range = a.params.collisionQueryRange;
    // Walls are gathered again after it went a quarter of its reach, or when the mesh under them changed; none
    // found may mean none looked for.
    const dtLocalBoundary& walls = a.boundary;
    bool check = tilesChanged || walls.getSegmentCount() == 0;
    if (dtVdist2DSqr(a.npos, walls.getCenter()) > dtSqr(range * 0.25f) || (check && !a.boundary.isValid(&query, filter)))
      a.boundary.update(a.corridor.getFirstPoly(), a.npos, range, &query, filter);
    // Looked for first no farther than its farthest kept neighbour was a step ago, and a little more, since
    // in a step no one goes far; only when that does not find them all is the whole reach looked at.
    float rangeSqr = range * range;
    float limit = rangeSqr;
    if (a.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS)
      limit = std::min(rangeSqr, dtSqr(std::sqrt(a.neis[DT_CROWDAGENT_MAX_NEIGHBOURS - 1].dist) + kNeighbourDrift));
    // Once it has all the neighbours it keeps, only nearer ones count.
    auto bound = [&] { return a.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS ? limit : a.neis[DT_CROWDAGENT_MAX_NEIGHBOURS - 1].dist; };
    auto add = [&](int j, float distanceSqr) {
      const dtCrowdAgent& b = Agent(j);
      if (j == i || std::abs(a.npos[1] - b.npos[1]) >= (a.params.height + b.params.height) * 0.5f) return;
      AddNeighbour(a, j, distanceSqr);
    };
    // In a pack it looks afresh every other step, in its own turn; in the step between, no other comes far.
    bool packTurn = (steps_ + static_cast<unsigned>(i)) % kPackLookSteps == 0;
    if (a.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS && !packTurn && !tilesChanged && !joinedOrLeft_ &&
        MeasureNeighbours(a))
      continue;
    a.nneis = 0;
    grid_.ForEachNear(a.npos[0], a.npos[2], add, bound);
    if (a.nneis < DT_CROWDAGENT_MAX_NEIGHBOURS && limit < rangeSqr) {
      a.nneis = 0;
      limit = rangeSqr;
      grid_.ForEachNear(a.npos[0], a.npos[2], add, bound);
    }
  }
  joinedOrLeft_ = false;
}

bool NavCrowd::MeasureNeighbours(dtCrowdAgent& a) const {
  dtCrowdNeighbour kept[DT_CROWDAGENT_MAX_NEIGHBOURS];
  int count = a.nneis;
  std::copy_n(a.neis, count, kept);
  a.nneis = 0;
  for (int k = 0; k < count; ++k) {
    const dtCrowdAgent& b = Agent(kept[k].idx);
    if (!b.active || std::abs(a.npos[1] - b.npos[1]) >= (a.params.height + b.params.height) * 0.5f) {
      a.nneis = count;
      std::copy_n(kept, count, a.neis);
      return false;
    }
    AddNeighbour(a, kept[k].idx, dtVdist2DSqr(a.npos, b.npos));
  }
  return true;
}

bool NavCrowd::CornersHold(int agent) const {
  const Searched& s = searched_[static_cast<size_t>(agent)];
  const dtCrowdAgent& a = Agent(agent);
  if (!s.valid || a.ncorners == 0) return false;
  const dtPolyRef* path = a.corridor.getPath();
  if (!std::equal(path, path + a.corridor.getPathCount(), s.path.begin(), s.path.end())) return false;
  bool reachEnd = a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END;
  if (reachEnd && ToVec3(a.corridor.getTarget()) != s.target) return false;
  // Pushed or walked as far as its own width since: the funnel from here may cut a corner it did not.
  float movedX = a.npos[0] - s.from.x, movedZ = a.npos[2] - s.from.z;
  if (movedX * movedX + movedZ * movedZ > dtSqr(a.params.radius)) return false;
  // Passed its first corner, or at it: the corners from here on are others.
  float toCornerX = a.cornerVerts[0] - a.npos[0], toCornerZ = a.cornerVerts[2] - a.npos[2];
  if (toCornerX * toCornerX + toCornerZ * toCornerZ <= kAtCorner * kAtCorner) return false;
  float fromX = a.cornerVerts[0] - s.from.x, fromZ = a.cornerVerts[2] - s.from.z;
  return toCornerX * fromX + toCornerZ * fromZ > 0;
}

void NavCrowd::FindCorners() {
  dtNavMeshQuery& query = mesh_.query();
  const dtQueryFilter* filter = &mesh_.filter();
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a) || !FollowsPath(a)) continue;
    // The corners depend on the corridor and the place along it; while it keeps to the same polygons, and
    // short of its first corner, they stay as they were.
    if (!CornersHold(i)) {
      a.ncorners = CaughtUp(a).findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          &query, filter);
      Searched& s = searched_[static_cast<size_t>(i)];
      s.path.assign(a.corridor.getPath(), a.corridor.getPath() + a.corridor.getPathCount());
      s.target = ToVec3(a.corridor.getTarget());
      s.from = ToVec3(a.npos);
      s.valid = true;
    }
    // Straight to the corner after next when nothing stands between. One whose only corner is its path's end
    // already walks a straight line through its corridor, so no ray can find it a shorter one.
    bool straightToEnd = a.ncorners == 1 && (a.cornerFlags[0] & DT_STRAIGHTPATH_END);
    if ((a.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && a.ncorners > 0 && !straightToEnd) {
      const float* next = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
      CaughtUp(a).optimizePathVisibility(next, a.params.pathOptimizationRange, &query, filter);
    }
  }
}

void NavCrowd::Steer() {
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a) || a.targetState == DT_CROWDAGENT_TARGET_NONE) continue;
    float dvel[3] = {0, 0, 0};
    if (a.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
      dtVcopy(dvel, a.targetPos);
      a.desiredSpeed = dtVlen(a.targetPos);
    } else {
      if (a.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
        TurnDirection(a, dvel);
      else
        StraightDirection(a, dvel);
      // Slowing over the last two radii.
      float slowing = a.params.radius * 2;
      a.desiredSpeed = a.params.maxSpeed;
      dtVscale(dvel, dvel, a.desiredSpeed * ToEnd(a, slowing) / slowing);
    }
    if (a.params.updateFlags & DT_CROWD_SEPARATION) {
      // Away from each neighbour, the more the nearer, within its reach.
      float reach = a.params.collisionQueryRange;
      float inverseReach = 1.0f / reach;
      float count = 0;
      float away[3] = {0, 0, 0};
      for (int j = 0; j < a.nneis; ++j) {
        const dtCrowdAgent& b = Agent(a.neis[j].idx);
        float diff[3];
        dtVsub(diff, a.npos, b.npos);
        diff[1] = 0;
        float distanceSqr = dtVlenSqr(diff);
        if (distanceSqr < 0.00001f || distanceSqr > dtSqr(reach)) continue;
        float distance = std::sqrt(distanceSqr);
        float weight = a.params.separationWeight * (1.0f - dtSqr(distance * inverseReach));
        dtVmad(away, away, diff, weight / distance);
        count += 1;
      }
      if (count > 0.0001f) {
        dtVmad(dvel, dvel, away, 1.0f / count);
        float speedSqr = dtVlenSqr(dvel);
        float wantedSqr = dtSqr(a.desiredSpeed);
        if (speedSqr > wantedSqr) dtVscale(dvel, dvel, wantedSqr / speedSqr);
      }
    }
    dtVcopy(a.dvel, dvel);
  }
}

// The sampled velocity as a turn and stretch of the wanted one, on the ground: the sampled one divided by the
// wanted one, taking each as a complex number.
NavCrowd::Dodge NavCrowd::DodgeOf(const dtCrowdAgent& a) {
  float wantedSqr = a.dvel[0] * a.dvel[0] + a.dvel[2] * a.dvel[2];
  if (wantedSqr < kLeastWanted * kLeastWanted) return {};
  return {(a.nvel[0] * a.dvel[0] + a.nvel[2] * a.dvel[2]) / wantedSqr,
          (a.nvel[2] * a.dvel[0] - a.nvel[0] * a.dvel[2]) / wantedSqr, true};
}

// The same turn and stretch of the velocity it wants now, no faster than it wants to go.
void NavCrowd::KeepDodge(const Dodge& dodge, dtCrowdAgent& a) {
  float x = dodge.along * a.dvel[0] - dodge.across * a.dvel[2];
  float z = dodge.across * a.dvel[0] + dodge.along * a.dvel[2];
  float speedSqr = x * x + z * z;
  float scale = speedSqr > dtSqr(a.desiredSpeed) ? a.desiredSpeed / std::sqrt(speedSqr) : 1.0f;
  dtVset(a.nvel, x * scale, a.dvel[1], z * scale);
}

void NavCrowd::AvoidOthers() {
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a)) continue;
    Dodge& dodge = dodges_[static_cast<size_t>(i)];
    if (!(a.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
      if (dodge.valid)
        KeepDodge(dodge, a);
      else
        dtVcopy(a.nvel, a.dvel);
      continue;
    }
    avoidance_->reset();
    for (int j = 0; j < a.nneis; ++j) {
      const dtCrowdAgent& b = Agent(a.neis[j].idx);
      avoidance_->addCircle(b.npos, b.params.radius, b.vel, b.dvel);
    }
    // Only the walls it faces, and of those only the ones it touches or could reach within the second ahead
    // that sampling looks at: no velocity it samples is faster than it wants to go.
    float reach = std::max(a.params.radius, a.desiredSpeed + kReachSlack);
    for (int j = 0; j < a.boundary.getSegmentCount(); ++j) {
      const float* s = a.boundary.getSegment(j);
      if (dtTriArea2D(a.npos, s, s + 3) < 0) continue;
      float along;
      if (dtDistancePtSegSqr2D(a.npos, s, s + 3, along) > dtSqr(reach)) continue;
      avoidance_->addSegment(s, s + 3);
    }
    avoidance_->sampleVelocityAdaptive(a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, a.nvel, &avoidParams_,
                                       nullptr);
    dodge = DodgeOf(a);
  }
}

void NavCrowd::Advance(float deltaTime) {
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a)) continue;
    float maxChange = a.params.maxAcceleration * deltaTime;
    float change[3];
    dtVsub(change, a.nvel, a.vel);
    float size = dtVlen(change);
    if (size > maxChange) dtVscale(change, change, maxChange / size);
    dtVadd(a.vel, a.vel, change);
    if (dtVlen(a.vel) > 0.0001f)
      dtVmad(a.npos, a.npos, a.vel, deltaTime);
    else
      dtVset(a.vel, 0, 0, 0);
  }
}

void NavCrowd::PushApart() {
  // After the first round only one pushed in the last, or standing by one that was, can overlap another.
  std::fill(pushed_.begin(), pushed_.end(), 1);
  for (int round = 0; round < kPushRounds; ++round) {
    std::swap(pushed_, pushedBefore_);
    std::fill(pushed_.begin(), pushed_.end(), 0);
    for (int i : active_) {
      dtCrowdAgent& a = Agent(i);
      if (!Walking(a)) continue;
      dtVset(a.disp, 0, 0, 0);
      bool near = pushedBefore_[static_cast<size_t>(i)];
      for (int j = 0; j < a.nneis && !near; ++j) near = pushedBefore_[static_cast<size_t>(a.neis[j].idx)];
      if (!near) continue;
      float count = 0;
      for (int j = 0; j < a.nneis; ++j) {
        int other = a.neis[j].idx;
        const dtCrowdAgent& b = Agent(other);
        float diff[3];
        dtVsub(diff, a.npos, b.npos);
        diff[1] = 0;
        float reach = a.params.radius + b.params.radius;
        float distanceSqr = dtVlenSqr(diff);
        if (distanceSqr > dtSqr(reach)) continue;
        float distance = std::sqrt(distanceSqr);
        float push;
        if (distance < 0.0001f) {
          // On top of each other: the two go opposite ways, across the way they want.
          if (i > other)
            dtVset(diff, -a.dvel[2], 0, a.dvel[0]);
          else
            dtVset(diff, a.dvel[2], 0, -a.dvel[0]);
          push = 0.01f;
        } else {
          push = (1.0f / distance) * ((reach - distance) * 0.5f) * kPushShare;
        }
        dtVmad(a.disp, a.disp, diff, push);
        count += 1;
      }
      if (count > 0.0001f) {
        dtVscale(a.disp, a.disp, 1.0f / count);
        pushed_[static_cast<size_t>(i)] = 1;
      }
    }
    for (int i : active_) {
      dtCrowdAgent& a = Agent(i);
      if (Walking(a)) dtVadd(a.npos, a.npos, a.disp);
    }
  }
}

namespace {

// The height of a polygon whose corners and finer surface lie all at one height.
std::optional<float> Level(const dtMeshTile& tile, const dtPoly& poly) {
  float level = tile.verts[poly.verts[0] * 3 + 1];
  for (int k = 1; k < poly.vertCount; ++k)
    if (tile.verts[poly.verts[k] * 3 + 1] != level) return std::nullopt;
  const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
  for (unsigned k = 0; k < detail.vertCount; ++k)
    if (tile.detailVerts[(detail.vertBase + k) * 3 + 1] != level) return std::nullopt;
  return level;
}

}  // namespace

std::optional<float> NavCrowd::FloorHeight(int agent) {
  const dtCrowdAgent& a = Agent(agent);
  dtPolyRef ref = a.corridor.getFirstPoly();
  Floor& floor = floors_[static_cast<size_t>(agent)];
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh_.detour().getTileAndPolyByRefUnsafe(ref, &tile, &poly);
  if (floor.poly != ref) floor = {ref, Level(*tile, *poly)};
  if (!floor.level) {
    float height;
    if (dtStatusFailed(mesh_.query().getPolyHeight(ref, a.npos, &height))) return std::nullopt;
    return height;
  }
  // On a level floor only whether it is still within the polygon is asked.
  float corners[DT_VERTS_PER_POLYGON * 3];
  for (int k = 0; k < poly->vertCount; ++k) dtVcopy(&corners[k * 3], &tile->verts[poly->verts[k] * 3]);
  if (!dtPointInPolygon(a.npos, corners, poly->vertCount)) return std::nullopt;
  return floor.level;
}

void NavCrowd::KeepOnMesh() {
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    if (!Walking(a)) continue;
    // One that did not move stands where the corridor already has it; one still within its polygon only takes
    // the floor's height there, and its corridor catches up when next read.
    if (!std::equal(a.npos, a.npos + 3, a.corridor.getPos())) {
      if (std::optional<float> height = FloorHeight(i))
        a.npos[1] = *height;
      else
        CaughtUp(a);
    }
    // Without a path the corridor is only the polygon it stands on.
    if (!FollowsPath(a)) {
      a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
      a.partial = false;
    }
  }
}

}  // namespace platform
