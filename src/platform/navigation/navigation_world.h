#pragma once
// The navigation of a world: builds the navigation mesh from the scene's NavMeshSurfaces when a scene
// loads (and when asked), answers queries on it, and walks every NavMeshAgent along its path once a frame,
// after the update pass, keeping agents that have arrived at least their radii apart.

#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/world_system.h"

namespace platform {

class NavMesh;
class NavMeshAgent;
class World;

class NavigationWorld : public WorldSystem {
 public:
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;

  // Builds the mesh again from the surfaces now in the world and puts every agent back on it, their
  // destinations kept; false when nothing is walkable.
  bool Build();
  bool hasMesh() const { return mesh_ != nullptr; }

  // The point of the mesh nearest to `point`, when one lies within `maxDistance` of it.
  std::optional<vec3> SamplePosition(vec3 point, float maxDistance);

  void UpdateEnd() override;
  void SceneUnloading() override;

 private:
  friend class NavMeshAgent;

  void OnSceneLoaded();
  // Pushes apart arrived agents that stand closer than their radii allow, half the overlap each, over the mesh.
  void KeepApart();
  void ReportMissingMesh();
  NavMesh* mesh() const { return mesh_.get(); }
  uint64_t meshVersion() const { return meshVersion_; }
  void Register(NavMeshAgent& agent);
  // An agent switched on after its scene was checked, in a scene without a mesh.
  void AgentWithoutMesh();

  World& world_;
  int sceneLoadedId_ = -1;
  std::unique_ptr<NavMesh> mesh_;
  uint64_t meshVersion_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;
  bool sceneChecked_ = false;  // the active scene's mesh was built
  bool reported_ = false;      // the missing mesh of the active scene was reported
};

}  // namespace platform
