#include "platform/navigation/nav_crowd.h"

#include <algorithm>
#include <vector>

#include <DetourCommon.h>

namespace platform {

namespace {

constexpr int kMaxAgents = 256;
// Larger agents are steered as this large.
constexpr float kMaxAgentRadius = 2;
constexpr float kAgentHeight = 2;
// Agents reach their pace at once and stop dead, as the game's characters do.
constexpr float kAcceleration = 1e4f;
// A crowd agent's corridor holds 256 polygons, one of them spare.
constexpr int kMaxPathPolys = 255;
// Corners looked at when measuring what is left of a path; past them the rest is taken as a straight line.
constexpr int kMaxCorners = 128;
// Corners measured afresh each time, as many as the crowd steers by; the path beyond them is measured again only
// when it changed.
constexpr int kNearCorners = DT_CROWDAGENT_MAX_CORNERS;
// How far from the mesh an agent or a destination may be and still be placed on it.
constexpr vec3 kPlaceExtents{2, 4, 2};
// Steps between an agent's turns to look for shortcuts past the corners ahead of it (a fifteenth of a second).
constexpr unsigned kShortcutSteps = 4;
// Wall segments an agent steers round, as many as it gathers.
constexpr int kMaxWallSegments = 8;
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

}  // namespace

struct NavCrowd::Corners {
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef polys[kMaxCorners];
  int count = 0;

  Corners(dtPathCorridor& corridor, int max, NavMesh& mesh)
      : count(corridor.findCorners(verts, flags, polys, max, &mesh.query(), &mesh.filter())) {}
  explicit Corners(const dtCrowdAgent& a) : count(a.ncorners) {
    std::copy_n(a.cornerVerts, count * 3, verts);
    std::copy_n(a.cornerFlags, count, flags);
    std::copy_n(a.cornerPolys, count, polys);
  }
  vec3 at(int i) const { return ToVec3(&verts[i * 3]); }
  bool reachEnd() const { return count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END); }
  // Along the corners from `first` on, starting at `from`.
  float Along(vec3 from, int first = 0) const {
    float length = 0;
    for (int i = first; i < count; ++i) {
      length += glm::distance(from, at(i));
      from = at(i);
    }
    return length;
  }
  // The straight line from the last corner to `target`, when the corners stop short of the path's end.
  float Rest(vec3 target) const { return reachEnd() ? 0 : glm::distance(at(count - 1), target); }
};

namespace {

dtCrowdAgentParams Params(float speed, float radius) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(radius, 0.0f, kMaxAgentRadius);
  p.height = kAgentHeight;
  p.maxAcceleration = kAcceleration;
  p.maxSpeed = speed;
  // Others are looked at within a dozen radii, the path straightened over thirty.
  p.collisionQueryRange = std::max(p.radius, 0.1f) * 12;
  p.pathOptimizationRange = std::max(p.radius, 0.1f) * 30;
  p.separationWeight = 2;
  p.updateFlags = kSteering;
  return p;
}

// Steps between an agent's turns to sample its way past the others: in a pack as close as the crowd looks at,
// and with fewer others near.
constexpr unsigned kPackSampleSteps = 3;
constexpr unsigned kNearSampleSteps = 2;

enum class Avoidance {
  kNone,       // walks the velocity it wants
  kSample,     // samples velocities round the others and the walls
  kKeepDodge,  // keeps to the dodge it last sampled
};

// How the agent gets past the others and the walls this step. One held to no pace takes no step whatever it
// samples; one that the last step found alone with no wall before it, and that has not gone far enough since to
// look for walls again, comes out with the velocity it wants. One with others near samples in its own turn, one
// step in three in a pack and every other step otherwise, and keeps to that dodge between: no player tells one
// step's dodge from the next, and the pushing apart still parts those that meet. One alone by walls samples
// every step.
Avoidance HowToAvoid(const dtCrowdAgent& a, unsigned turn) {
  if (!(a.params.maxSpeed > 0)) return Avoidance::kNone;
  if (a.nneis > 0) {
    unsigned steps = a.nneis >= DT_CROWDAGENT_MAX_NEIGHBOURS ? kPackSampleSteps : kNearSampleSteps;
    return turn % steps == 0 ? Avoidance::kSample : Avoidance::kKeepDodge;
  }
  const dtLocalBoundary& walls = a.boundary;
  float moved = dtVdist2DSqr(a.npos, walls.getCenter());
  if (!(moved <= dtSqr(a.params.collisionQueryRange * 0.25f))) return Avoidance::kSample;
  for (int i = 0; i < walls.getSegmentCount(); ++i) {
    const float* s = walls.getSegment(i);
    if (dtTriArea2D(a.npos, s, s + 3) >= 0) return Avoidance::kSample;
  }
  return Avoidance::kNone;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh)
    : mesh_(mesh),
      crowd_(dtAllocCrowd()),
      avoidance_(dtAllocObstacleAvoidanceQuery()),
      tails_(kMaxAgents),
      searched_(kMaxAgents),
      dodges_(kMaxAgents),
      floors_(kMaxAgents),
      pushed_(kMaxAgents),
      pushedBefore_(kMaxAgents) {
  ok_ = crowd_ && crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh.detour()) && avoidance_ &&
        avoidance_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, kMaxWallSegments);
  if (!ok_) return;
  for (int i = 0; i < kMaxAgents; ++i) agents_.push_back(crowd_->getEditableAgent(i));
  // Velocities sampled round the wanted one, refined a few times: enough to slip past the others.
  avoidParams_ = *crowd_->getObstacleAvoidanceParams(0);
  avoidParams_.velBias = 0.5f;
  // Odd: with an even count the library's sample pattern leaves its last direction unset, and agents
  // steer by whatever the stack held, so two runs of the same steps walk apart.
  avoidParams_.adaptiveDivs = 5;
  avoidParams_.adaptiveRings = 2;
  avoidParams_.adaptiveDepth = 2;
}

NavCrowd::~NavCrowd() {
  dtFreeObstacleAvoidanceQuery(avoidance_);
  dtFreeCrowd(crowd_);
}

int NavCrowd::Add(vec3 position, float radius) {
  auto nearest = mesh_.Nearest(position, kPlaceExtents);
  if (!nearest) return -1;
  dtCrowdAgentParams p = Params(0, radius);
  int agent = crowd_->addAgent(&nearest->position.x, &p);
  if (agent >= 0) {
    ++count_;
    active_.insert(std::lower_bound(active_.begin(), active_.end(), agent), agent);
    searched_[static_cast<size_t>(agent)].valid = false;
    dodges_[static_cast<size_t>(agent)].valid = false;
    joinedOrLeft_ = true;
  }
  return agent;
}

bool NavCrowd::full() const { return count_ >= kMaxAgents; }

void NavCrowd::Remove(int agent) {
  crowd_->removeAgent(agent);
  --count_;
  active_.erase(std::find(active_.begin(), active_.end(), agent));
  joinedOrLeft_ = true;
}

vec3 NavCrowd::Position(int agent) const { return ToVec3(Agent(agent).npos); }

bool NavCrowd::HasPath(int agent) const {
  unsigned char state = Agent(agent).targetState;
  return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
         state != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool NavCrowd::PathTo(int agent, vec3 target) {
  dtCrowdAgent& a = Agent(agent);
  auto end = mesh_.Nearest(target, kPlaceExtents);
  // A target that moves within the polygon the path ends in, as a chased one mostly does, keeps the path.
  if (end && a.targetState == DT_CROWDAGENT_TARGET_VALID && end->poly == a.targetRef &&
      end->poly == a.corridor.getLastPoly()) {
    a.corridor.moveTargetPosition(&end->position.x, &mesh_.query(), &mesh_.filter());
    dtVcopy(a.targetPos, &end->position.x);
    return true;
  }
  DropPath(agent);
  return end && Plan(a, end->poly, end->position, false);
}

bool NavCrowd::Plan(dtCrowdAgent& a, dtPolyRef endPoly, vec3 end, bool partial) {
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status = mesh_.query().findPath(a.corridor.getFirstPoly(), endPoly, a.npos, &end.x, &mesh_.filter(),
                                           polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  // A search cut short by its own limits still heads the right way, and the crowd finds the rest near its
  // end; anything else that stops short of the target's polygon means the target lies on a part of the mesh
  // this one does not reach.
  bool truncated = dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  if (polys[count - 1] != endPoly && !truncated && !partial) return false;
  vec3 goal = end;
  if (polys[count - 1] != endPoly) {
    float closest[3];
    if (dtStatusFailed(mesh_.query().closestPointOnPoly(polys[count - 1], &end.x, closest, nullptr)))
      return false;
    goal = ToVec3(closest);
  }
  a.corridor.setCorridor(&goal.x, polys, count);
  a.boundary.reset();
  a.partial = polys[count - 1] != endPoly;
  a.targetRef = endPoly;
  dtVcopy(a.targetPos, &end.x);
  a.targetPathqRef = DT_PATHQ_INVALID;
  a.targetReplan = false;
  a.targetReplanTime = 0;
  a.targetState = DT_CROWDAGENT_TARGET_VALID;
  return true;
}

void NavCrowd::DropPath(int agent) {
  crowd_->resetMoveTarget(agent);
  dtCrowdAgent& a = Agent(agent);
  a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
}

NavCrowd::Route NavCrowd::Measure(int agent) {
  dtCrowdAgent& a = Agent(agent);
  if (!HasPath(agent)) return {0, ToVec3(a.npos)};
  return Measure(agent, Corners(CaughtUp(a), kNearCorners, mesh_));
}

NavCrowd::Route NavCrowd::MeasureStepped(int agent) {
  const dtCrowdAgent& a = Agent(agent);
  if (!HasPath(agent)) return {0, ToVec3(a.npos)};
  if (a.state != DT_CROWDAGENT_STATE_WALKING) return Measure(agent);
  // The corners it steered by in this step: a few centimetres back, where the path looks the same.
  return Measure(agent, Corners(a));
}

NavCrowd::Route NavCrowd::Measure(int agent, const Corners& near) {
  dtCrowdAgent& a = Agent(agent);
  vec3 at = ToVec3(a.npos);
  Route route{near.Along(at), near.count > 0 ? near.at(0) : at};
  if (near.reachEnd()) return route;
  // The path on from the last of these corners depends only on that corner, the corridor's polygons from it to
  // its end and the target, so while those stay as they were so does its length.
  int last = near.count - 1;
  const dtPolyRef* path = a.corridor.getPath();
  const dtPolyRef* end = path + a.corridor.getPathCount();
  const dtPolyRef* from = std::find(path, end, near.polys[last]);
  Tail& tail = tails_[static_cast<size_t>(agent)];
  vec3 corner = near.at(last), target = ToVec3(a.corridor.getTarget());
  bool same = from != end && tail.corner == corner && tail.target == target &&
              std::equal(from, end, tail.polys.begin(), tail.polys.end());
  if (!same) {
    Corners all(CaughtUp(a), kMaxCorners, mesh_);
    int k = 0;
    while (k < all.count && all.at(k) != corner) ++k;
    if (k == all.count) return {all.Along(at) + all.Rest(target), route.steering};
    tail.corner = corner;
    tail.target = target;
    tail.polys.assign(from, end);
    tail.length = all.Along(corner, k + 1) + all.Rest(target);
  }
  route.remaining += tail.length;
  return route;
}

dtPathCorridor& NavCrowd::CaughtUp(dtCrowdAgent& a) {
  if (!std::equal(a.npos, a.npos + 3, a.corridor.getPos())) {
    a.corridor.movePosition(a.npos, &mesh_.query(), &mesh_.filter());
    dtVcopy(a.npos, a.corridor.getPos());
  }
  return a.corridor;
}

void NavCrowd::SetPace(int agent, float speed, float radius) {
  const dtCrowdAgentParams& now = Agent(agent).params;
  if (now.maxSpeed == speed && now.radius == std::clamp(radius, 0.0f, kMaxAgentRadius)) return;
  dtCrowdAgentParams p = Params(speed, radius);
  crowd_->updateAgentParameters(agent, &p);
}

void NavCrowd::ChooseSteering() {
  ++steps_;
  for (int i : active_) {
    dtCrowdAgent& a = Agent(i);
    // The corridor only straightens past what its corners already cut, so each agent looks in its own turn.
    unsigned turn = steps_ + static_cast<unsigned>(i);
    unsigned char flags = kSteering;
    if (turn % kShortcutSteps != 0) flags &= ~DT_CROWD_OPTIMIZE_VIS;
    Avoidance avoidance = HowToAvoid(a, turn);
    if (avoidance != Avoidance::kSample) flags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (avoidance == Avoidance::kNone) dodges_[static_cast<size_t>(i)].valid = false;
    a.params.updateFlags = flags;
  }
}

}  // namespace platform
