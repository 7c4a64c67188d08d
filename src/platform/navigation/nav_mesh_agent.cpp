#include "platform/navigation/nav_mesh_agent.h"

#include "platform/field_codec.h"
#include "platform/navigation/agent_path.h"
#include "platform/navigation/navigation_world.h"
#include "platform/world.h"

namespace platform {

namespace {
// Closer than this, the object is where the agent left it.
constexpr float kMovedTolerance = 1e-4f;
}  // namespace

NavMeshAgent::NavMeshAgent() : path_(std::make_unique<AgentPath>()) {}
NavMeshAgent::~NavMeshAgent() = default;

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
  path_->Detach();
  hasDestination_ = false;
}

bool NavMeshAgent::SetDestination(vec3 target) {
  if (!isActiveAndEnabled()) return false;
  Sync();
  NavMesh* mesh = world().system<NavigationWorld>().mesh();
  if (!mesh || !path_->onMesh()) return false;
  if (hasDestination_ && path_->hasPath() && target == destination_) return true;
  hasDestination_ = path_->PathTo(*mesh, target);
  destination_ = target;
  return hasDestination_;
}

float NavMeshAgent::remainingDistance() const { return path_->remaining(); }

bool NavMeshAgent::isOnNavMesh() const { return isActiveAndEnabled() && path_->onMesh(); }

vec3 NavMeshAgent::steeringTarget() const {
  return path_->onMesh() && path_->hasPath() ? path_->steeringTarget() : transform().position();
}

void NavMeshAgent::Place() {
  NavigationWorld& nav = world().system<NavigationWorld>();
  meshVersion_ = nav.meshVersion();
  NavMesh* mesh = nav.mesh();
  if (mesh && path_->Attach(*mesh, transform().position()))
    transform().SetPosition(path_->position());
  else
    path_->Detach();
  placedAt_ = transform().position();
  if (hasDestination_) hasDestination_ = path_->onMesh() && path_->PathTo(*mesh, destination_);
}

void NavMeshAgent::Sync() {
  bool moved = glm::distance(transform().position(), placedAt_) > kMovedTolerance;
  if (moved || meshVersion_ != world().system<NavigationWorld>().meshVersion()) Place();
}

void NavMeshAgent::Step(float deltaTime) {
  Sync();
  NavMesh* mesh = world().system<NavigationWorld>().mesh();
  if (!mesh || isStopped || !path_->hasPath()) return;
  path_->Advance(*mesh, speed * deltaTime, stoppingDistance);
  transform().SetPosition(path_->position());
  placedAt_ = transform().position();
}

void NavMeshAgent::Nudge(vec3 offset) {
  NavMesh* mesh = world().system<NavigationWorld>().mesh();
  if (!mesh || !path_->onMesh()) return;
  path_->Nudge(*mesh, offset);
  transform().SetPosition(path_->position());
  placedAt_ = transform().position();
}

}  // namespace platform
