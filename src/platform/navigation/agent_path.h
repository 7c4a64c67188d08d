#pragma once
// Where one agent stands on the navigation mesh and the corridor of polygons to its target, walked at a
// given pace. Internal to the navigation layer.

#include <DetourPathCorridor.h>

#include "platform/math.h"
#include "platform/navigation/nav_mesh.h"

namespace platform {

class AgentPath {
 public:
  AgentPath();

  bool onMesh() const { return onMesh_; }
  bool hasPath() const { return hasPath_; }
  vec3 position() const { return ToVec3(corridor_.getPos()); }
  // Along the path to its end; 0 without a path.
  float remaining() const { return remaining_; }
  // The next corner to walk towards; the position itself without a path.
  vec3 steeringTarget() const { return steering_; }

  // Places the agent on the mesh near `position`, without a path; false when the mesh is not near.
  bool Attach(NavMesh& mesh, vec3 position);
  void Detach();
  // A path to `target`; false, and no path, when no part of the mesh near it can be reached.
  bool PathTo(NavMesh& mesh, vec3 target);
  void DropPath();
  // Walks up to `distance` along the path, stopping `stoppingDistance` short of its end.
  void Advance(NavMesh& mesh, float distance, float stoppingDistance);
  // Moved by `offset` over the mesh surface, its path kept (a push from another agent).
  void Nudge(NavMesh& mesh, vec3 offset);

 private:
  void Refresh(NavMesh& mesh);

  dtPathCorridor corridor_;
  bool onMesh_ = false;
  bool hasPath_ = false;
  float remaining_ = 0;
  vec3 steering_{0};
};

}  // namespace platform
