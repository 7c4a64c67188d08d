/*
 * Keeps an object and its place in the navigation crowd in step. Enabling enters the crowd,
 * disabling or destroying leaves it, and an index of -1 means the agent is not in it. Positions
 * flow both ways: Place puts the agent where its object is, and Moved writes the crowd's result
 * back. The last position agreed on is remembered, so Sync can tell a move made elsewhere from the
 * crowd's own.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/field_codec.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/navigation_world.h"
#include "platform/world.h"

namespace platform {

namespace {
// Closer than this, the object is where the agent left it.
constexpr float kMovedTolerance = 1e-4f;
}  // namespace

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
  t.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius);
}
PLATFORM_COMPONENT(NavMeshAgent);

void NavMeshAgent::Awake() { world().system<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnEnable() {
  NavigationWorld& nav = world().system<NavigationWorld>();
  Place();
  if (!nav.hasMesh()) nav.AgentWithoutMesh();
}

void NavMeshAgent::OnDisable() {
  Leave();
  // Forgotten here, so enabling again does not resume the old path; Place alone would find it
  // again.
  hasDestination_ = false;
}

void NavMeshAgent::OnDestroy() { Leave(); }

bool NavMeshAgent::SetDestination(vec3 target) {
  if (!isActiveAndEnabled()) return false;
  Sync();
  NavCrowd* crowd = world().system<NavigationWorld>().crowd();
  if (!crowd || crowdIndex_ < 0) return false;
  // Repeating the exact same target while its path is held costs no new search.
  if (hasDestination_ && crowd->HasPath(crowdIndex_) && target == destination_) return true;
  hasDestination_ = crowd->PathTo(crowdIndex_, target);
  destination_ = target;
  Measure();
  return hasDestination_;
}

vec3 NavMeshAgent::steeringTarget() const { return isOnNavMesh() && hasPath() ? steering_ : transform().position(); }

bool NavMeshAgent::hasPath() const {
  NavigationWorld* nav = world().findSystem<NavigationWorld>();
  return crowdIndex_ >= 0 && nav && nav->crowd() && nav->crowd()->HasPath(crowdIndex_);
}

void NavMeshAgent::Place() {
  NavigationWorld& nav = world().system<NavigationWorld>();
  Leave();
  meshVersion_ = nav.meshVersion();
  NavCrowd* crowd = nav.crowd();
  if (crowd) crowdIndex_ = nav.AddToCrowd(transform().position(), radius);
  if (crowdIndex_ >= 0) transform().SetPosition(crowd->Position(crowdIndex_));
  // Read after the snap to the mesh, so Sync does not take the snap for an outside move. It is
  // recorded even when placing failed, so another try waits for a move or a new mesh version.
  placedAt_ = transform().position();
  // A destination that cannot be reached from the new place is dropped, not retried later.
  if (hasDestination_) hasDestination_ = crowdIndex_ >= 0 && crowd->PathTo(crowdIndex_, destination_);
  Measure();
}

void NavMeshAgent::Leave() {
  NavigationWorld* nav = world().findSystem<NavigationWorld>();
  if (crowdIndex_ >= 0 && nav && nav->crowd()) nav->crowd()->Remove(crowdIndex_);
  crowdIndex_ = -1;
  remaining_ = 0;
}

void NavMeshAgent::Sync() {
  bool moved = glm::distance(transform().position(), placedAt_) > kMovedTolerance;
  if (moved || meshVersion_ != world().system<NavigationWorld>().meshVersion()) Place();
}

void NavMeshAgent::Moved(NavCrowd& crowd) {
  if (crowdIndex_ < 0) return;
  // One that stood still leaves its object, and what hangs on it, untouched.
  vec3 at = crowd.Position(crowdIndex_);
  if (at != placedAt_) {
    transform().SetPosition(at);
    // Without this, the next Sync would see the crowd's own step as an outside move and place the
    // agent again.
    placedAt_ = at;
  }
  NavCrowd::Route route = crowd.MeasureStepped(crowdIndex_);
  remaining_ = route.remaining;
  steering_ = route.steering;
}

void NavMeshAgent::Measure() {
  NavigationWorld* nav = world().findSystem<NavigationWorld>();
  if (crowdIndex_ < 0 || !nav || !nav->crowd()) {
    remaining_ = 0;
    steering_ = transform().position();
    return;
  }
  NavCrowd::Route route = nav->crowd()->Measure(crowdIndex_);
  remaining_ = route.remaining;
  steering_ = route.steering;
}

}  // namespace platform
