#pragma once
// The navigation of a world: builds the navigation mesh from the scene's NavMeshSurfaces when a scene
// loads (and when asked), answers queries on it, and walks every NavMeshAgent along its path once a frame,
// after the update pass, as one crowd that keeps its agents at least their radii apart. Level solids that
// come or go after the mesh was built (props placed by the game) shape the tiles they stand on again.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/physics/physics_types.h"
#include "platform/ref.h"
#include "platform/world_system.h"

namespace platform {

class Collider;
class NavCrowd;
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

  // A collider came into play or left it; level solids among them shape the mesh from the next frame.
  void ColliderChanged(Collider& collider);

  void UpdateEnd() override;
  void SceneUnloading() override;

 private:
  friend class NavMeshAgent;

  void OnSceneLoaded();
  // Rebuilds the tiles under the level solids that came or went since the last frame.
  void RebuildChangedArea();
  // Sets each agent's pace for this step: its speed, short of overshooting its stop, and none once it has
  // arrived or stands, near its end, against one that has.
  void Pace(const std::vector<NavMeshAgent*>& walking);
  void ReportMissingMesh();
  NavCrowd* crowd() const { return crowd_.get(); }
  uint64_t meshVersion() const { return meshVersion_; }
  void Register(NavMeshAgent& agent);
  // A crowd index for a new agent; -1 off the mesh or, with an error line once, when the crowd is full.
  int AddToCrowd(vec3 position, float radius);
  // An agent switched on after its scene was checked, in a scene without a mesh.
  void AgentWithoutMesh();

  World& world_;
  int sceneLoadedId_ = -1;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  uint64_t meshVersion_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;
  // The level solids that came or went since the mesh was last shaped, with where they stood.
  std::vector<std::pair<Ref<Collider>, Bounds>> changed_;
  bool sceneChecked_ = false;  // the active scene's mesh was built
  bool reported_ = false;      // the missing mesh of the active scene was reported
  bool reportedFull_ = false;  // the full crowd was reported
};

}  // namespace platform
