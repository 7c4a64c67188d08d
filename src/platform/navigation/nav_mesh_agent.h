#pragma once
// An agent that walks its object over the navigation mesh to a destination at `speed`, stopping
// `stoppingDistance` short of it, as one of the world's crowd: it steers round the other agents and is pushed
// apart from those it meets. It moves the object's position only: turning is the game's, which reads
// `angularSpeed` for it. Paths are found when the destination is set, so none is ever pending.

#include <cstdint>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace platform {

class NavCrowd;

class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second
  float stoppingDistance = 0;
  float radius = 0.5f;
  // Holds the agent where it is, keeping its path.
  bool isStopped = false;

  static void Describe(TypeInfo<NavMeshAgent>& t);

  // False, leaving the agent without a path, when it is off the mesh or the destination cannot be reached.
  bool SetDestination(vec3 target);
  // Along the path to its end; 0 without a path.
  float remainingDistance() const { return remaining_; }
  bool pathPending() const { return false; }
  bool isOnNavMesh() const { return isActiveAndEnabled() && crowdIndex_ >= 0; }
  // The next corner of the path; the agent's own position without a path.
  vec3 steeringTarget() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationWorld;

  // Puts the agent in the crowd at its object's position and finds its path again.
  void Place();
  // Takes the agent out of the crowd.
  void Leave();
  // Places the agent again when the mesh changed or something else moved its object.
  void Sync();
  bool hasPath() const;
  // Reads back where the crowd moved the agent and what is left of its path.
  void Moved(NavCrowd& crowd);
  void Measure();

  int crowdIndex_ = -1;
  vec3 destination_{0};
  bool hasDestination_ = false;
  vec3 placedAt_{0};
  uint64_t meshVersion_ = 0;
  float remaining_ = 0;
  vec3 steering_{0};
};

}  // namespace platform
