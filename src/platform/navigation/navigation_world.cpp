#include "platform/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace platform {

namespace {
// Agents further apart in height stand on different floors.
constexpr float kSameFloor = 1.5f;
// Within this many radii of its stop an agent is near its end: room for a ring of them round one target.
constexpr float kNearEndRadii = 4;
// Agents this much further apart than their radii still stand against each other.
constexpr float kTouching = 0.1f;
}  // namespace

NavigationWorld::NavigationWorld(World& world) : world_(world) {
  sceneLoadedId_ = world_.scenes().AddSceneLoaded([this](Scene&) { OnSceneLoaded(); });
}

NavigationWorld::~NavigationWorld() { world_.scenes().RemoveSceneLoaded(sceneLoadedId_); }

bool NavigationWorld::Build() {
  NavBuildSettings settings;
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  // The old crowd goes with the old mesh, and its agents with it.
  for (const auto& agent : agents_) agent->crowdIndex_ = -1;
  crowd_.reset();
  mesh_ = BuildNavMesh(CollectNavGeometry(world_, settings.agentMaxSlope), settings, world_.log());
  changed_.clear();
  if (mesh_) {
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
    if (!crowd_->ok()) {
      world_.log().Error("Navigation: the crowd of agents could not be set up");
      crowd_.reset();
    }
  }
  ++meshVersion_;
  for (const auto& agent : agents_)
    if (agent->isActiveAndEnabled()) agent->Place();
  return mesh_ != nullptr;
}

std::optional<vec3> NavigationWorld::SamplePosition(vec3 point, float maxDistance) {
  if (!mesh_ || !(maxDistance >= 0)) return std::nullopt;
  auto nearest = mesh_->Nearest(point, vec3(maxDistance));
  if (!nearest || glm::distance(nearest->position, point) > maxDistance) return std::nullopt;
  return nearest->position;
}

namespace {
// Level geometry, not a part of something that moves off: a vehicle or a ride carrying a character, an enemy,
// a body whose bodies come with it.
bool IsProp(const Collider& collider) {
  if (!ShapesNavMesh(collider)) return false;
  const GameObject& root = collider.transform().root().gameObject();
  return !root.GetComponentInChildren<CharacterController>(true) && !root.GetComponentInChildren<NavMeshAgent>(true);
}
}  // namespace

void NavigationWorld::ColliderChanged(Collider& collider) {
  if (!mesh_ || !IsProp(collider)) return;
  changed_.push_back({collider.Self<Collider>(), collider.bounds()});
}

void NavigationWorld::RebuildChangedArea() {
  if (changed_.empty() || !mesh_) return;
  // What was put together in the same frame is judged whole: a ragdoll's bodies come after its colliders.
  bool any = false;
  vec2 lo{0}, hi{0};
  for (const auto& [collider, bounds] : changed_) {
    if (collider && !IsProp(*collider)) continue;
    vec2 blo{bounds.min.x, bounds.min.z}, bhi{bounds.max.x, bounds.max.z};
    lo = any ? glm::min(lo, blo) : blo;
    hi = any ? glm::max(hi, bhi) : bhi;
    any = true;
  }
  changed_.clear();
  if (!any) return;
  NavBuildSettings settings;
  RebuildNavMeshArea(*mesh_, CollectNavGeometry(world_, settings.agentMaxSlope), lo, hi, settings, world_.log());
  // The rebuilt tiles' polygons are new: every agent finds its place and its path again.
  ++meshVersion_;
}

void NavigationWorld::UpdateEnd() {
  RebuildChangedArea();
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  if (!crowd_) return;
  std::vector<NavMeshAgent*> walking;
  for (const auto& agent : agents_) {
    if (!agent->isActiveAndEnabled()) continue;
    agent->Sync();
    if (agent->crowdIndex_ >= 0) walking.push_back(agent.get());
  }
  float dt = world_.time().deltaTime();
  if (!(dt > 0)) return;
  Pace(walking);
  crowd_->Update(dt);
  for (NavMeshAgent* agent : walking) agent->Moved(*crowd_);
}

void NavigationWorld::Pace(const std::vector<NavMeshAgent*>& walking) {
  float dt = world_.time().deltaTime();
  std::vector<NavMeshAgent*> arrived, nearEnd;
  for (NavMeshAgent* agent : walking) {
    float left = agent->remaining_ - agent->stoppingDistance;
    bool hasPath = crowd_->HasPath(agent->crowdIndex_);
    if (!hasPath || left <= 1e-3f) {
      if (hasPath) arrived.push_back(agent);
      crowd_->SetPace(agent->crowdIndex_, 0, agent->radius);
    } else if (left <= kNearEndRadii * agent->radius) {
      nearEnd.push_back(agent);
    } else {
      crowd_->SetPace(agent->crowdIndex_, agent->isStopped ? 0 : agent->speed, agent->radius);
    }
  }
  // Nearest to its end first, so a ring forms outwards: one that stands against an agent that has arrived has
  // arrived too, and stops pressing into it.
  std::stable_sort(nearEnd.begin(), nearEnd.end(),
                   [](const NavMeshAgent* a, const NavMeshAgent* b) { return a->remaining_ < b->remaining_; });
  for (NavMeshAgent* agent : nearEnd) {
    vec3 at = agent->transform().position();
    bool blocked = std::any_of(arrived.begin(), arrived.end(), [&](const NavMeshAgent* other) {
      vec3 there = other->transform().position();
      vec2 apart{at.x - there.x, at.z - there.z};
      return std::abs(at.y - there.y) <= kSameFloor && glm::length(apart) <= agent->radius + other->radius + kTouching;
    });
    if (blocked) arrived.push_back(agent);
    float pace = blocked || agent->isStopped ? 0 : std::min(agent->speed, (agent->remaining_ - agent->stoppingDistance) / dt);
    crowd_->SetPace(agent->crowdIndex_, pace, agent->radius);
  }
}

void NavigationWorld::SceneUnloading() {
  for (const auto& agent : agents_)
    if (agent) agent->crowdIndex_ = -1;
  crowd_.reset();
  mesh_.reset();
  changed_.clear();
  ++meshVersion_;
  sceneChecked_ = false;
  reported_ = false;
}

void NavigationWorld::OnSceneLoaded() {
  Build();
  sceneChecked_ = true;
  if (mesh_) return;
  // Menus have neither surfaces nor agents; only a scene that expects navigation hears about it.
  bool expected = !world_.FindObjectsOfType<NavMeshSurface>(true).empty() ||
                  !world_.FindObjectsOfType<NavMeshAgent>(true).empty();
  if (expected) ReportMissingMesh();
}

void NavigationWorld::ReportMissingMesh() {
  if (reported_) return;
  reported_ = true;
  world_.log().Error("Navigation: scene '" + world_.scenes().activeScene().name() +
                     "' has no walkable geometry (no NavMeshSurface over solid floors); its agents stay where they are");
}

void NavigationWorld::Register(NavMeshAgent& agent) { agents_.push_back(agent.Self<NavMeshAgent>()); }

int NavigationWorld::AddToCrowd(vec3 position, float radius) {
  if (!crowd_) return -1;
  if (crowd_->full()) {
    if (!reportedFull_) world_.log().Error("Navigation: the crowd is full; further agents stand where they are");
    reportedFull_ = true;
    return -1;
  }
  return crowd_->Add(position, radius);
}

void NavigationWorld::AgentWithoutMesh() {
  if (sceneChecked_ && !mesh_) ReportMissingMesh();
}

}  // namespace platform
