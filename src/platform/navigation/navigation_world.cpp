#include "platform/navigation/navigation_world.h"

#include <string>

#include "platform/log.h"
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
