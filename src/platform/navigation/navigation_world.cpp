#include "platform/navigation/navigation_world.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation/agent_path.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace platform {

NavigationWorld::NavigationWorld(World& world) : world_(world) {
  sceneLoadedId_ = world_.scenes().AddSceneLoaded([this](Scene&) { OnSceneLoaded(); });
}

NavigationWorld::~NavigationWorld() { world_.scenes().RemoveSceneLoaded(sceneLoadedId_); }

bool NavigationWorld::Build() {
  NavBuildSettings settings;
  mesh_ = BuildNavMesh(CollectNavGeometry(world_, settings.agentMaxSlope), settings, world_.log());
  ++meshVersion_;
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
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

void NavigationWorld::UpdateEnd() {
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  float dt = world_.time().deltaTime();
  for (const auto& agent : agents_)
    if (agent->isActiveAndEnabled()) agent->Step(dt);
  KeepApart();
}

void NavigationWorld::KeepApart() {
  // Agents further apart in height stand on different floors.
  constexpr float kSameFloor = 1.5f;
  // Within this many radii of its stop an agent has arrived: room for a ring of them round one target.
  constexpr float kArrivedRadii = 4;
  // Only agents at the end of their path crowd: those on their way, and those just put somewhere without a
  // destination, stay where they are put.
  std::vector<NavMeshAgent*> active;
  for (const auto& agent : agents_)
    if (agent->isActiveAndEnabled() && agent->isOnNavMesh() && agent->radius > 0 && agent->path_->hasPath() &&
        agent->remainingDistance() <= agent->stoppingDistance + kArrivedRadii * agent->radius)
      active.push_back(agent.get());
  std::vector<vec3> push(active.size(), vec3(0));
  for (size_t i = 0; i < active.size(); ++i)
    for (size_t j = i + 1; j < active.size(); ++j) {
      vec3 a = active[i]->transform().position(), b = active[j]->transform().position();
      if (std::abs(a.y - b.y) > kSameFloor) continue;
      vec3 apart{a.x - b.x, 0, a.z - b.z};
      float distance = glm::length(apart);
      float overlap = active[i]->radius + active[j]->radius - distance;
      if (overlap <= 0) continue;
      // Agents on one spot part along a direction of their own, the same on every run.
      float angle = static_cast<float>(i * 7 + j * 13);
      vec3 direction = distance > 1e-4f ? apart / distance : vec3(std::cos(angle), 0, std::sin(angle));
      push[i] += direction * (overlap / 2);
      push[j] -= direction * (overlap / 2);
    }
  for (size_t i = 0; i < active.size(); ++i)
    if (push[i] != vec3(0)) active[i]->Nudge(push[i]);
}

void NavigationWorld::SceneUnloading() {
  mesh_.reset();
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

void NavigationWorld::AgentWithoutMesh() {
  if (sceneChecked_ && !mesh_) ReportMissingMesh();
}

}  // namespace platform
