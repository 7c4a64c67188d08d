#pragma once
// The agents of a navigation mesh as one crowd: each walks its corridor to its target while steering round
// the others and the mesh's edges, and agents that meet are pushed apart; one without a path holds its ground. Paths are searched when asked, so
// none is ever pending. Internal to the navigation layer.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include "platform/math.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_neighbour_grid.h"

namespace platform {

class NavCrowd {
 public:
  // The end of an agent's path as seen from where it stands.
  struct Route {
    float remaining = 0;  // along the path to its end; 0 without a path
    vec3 steering{0};     // the next corner; the agent's position without a path
  };

  // False from ok() when the crowd could not be set up on `mesh`.
  explicit NavCrowd(NavMesh& mesh);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool ok() const { return ok_; }
  bool full() const;
  // A new agent at the point of the mesh nearest to `position`, without a path; -1 when the mesh is not
  // near or the crowd is full.
  int Add(vec3 position, float radius);
  void Remove(int agent);
  vec3 Position(int agent) const;
  bool HasPath(int agent) const;
  // A path to `target`; false, and no path, when no part of the mesh near it can be reached.
  bool PathTo(int agent, vec3 target);
  void DropPath(int agent);
  Route Measure(int agent);
  // The same after a step of the crowd, from the corners the agent steered by in it.
  Route MeasureStepped(int agent);
  // Walks at up to `speed` this step; 0 holds it where it is (others may still push it).
  void SetPace(int agent, float speed, float radius);
  void Update(float deltaTime);

 private:
  // Corners of an agent's path, nearest first.
  struct Corners;
  // An agent's path beyond its next few corners, as last measured.
  struct Tail {
    vec3 corner{0};                // where it starts
    vec3 target{0};                // where it ends
    std::vector<dtPolyRef> polys;  // the corridor from the starting corner's polygon to the end
    float length = 0;
  };

  // How an agent's velocity turned off the one it wanted when it last sampled round the others, as a turn and
  // stretch of it, so between samples it keeps to the same dodge as its way bends.
  struct Dodge {
    float along = 1, across = 0;
    bool valid = false;
  };
  // The dodge of the velocity it sampled from the one it wanted; and that dodge of the one it wants now.
  static Dodge DodgeOf(const dtCrowdAgent& a);
  static void KeepDodge(const Dodge& dodge, dtCrowdAgent& a);

  // The polygon an agent's corridor starts on, and its height when it is level all over.
  struct Floor {
    dtPolyRef poly = 0;
    std::optional<float> level;
  };

  // The corridor and place an agent's steering corners were last searched on.
  struct Searched {
    std::vector<dtPolyRef> path;
    vec3 target{0};
    vec3 from{0};
    bool valid = false;
  };

  // What is left of the path with `near`, its first corners, as seen from where the agent stands.
  Route Measure(int agent, const Corners& near);
  dtCrowdAgent& Agent(int agent) { return *agents_[static_cast<size_t>(agent)]; }
  const dtCrowdAgent& Agent(int agent) const { return *agents_[static_cast<size_t>(agent)]; }
  // The agent's corridor, its place brought up to where the agent stands: a step within one polygon leaves the
  // corridor where it was, since only its corners and shortcuts read its place.
  dtPathCorridor& CaughtUp(dtCrowdAgent& a);
  // A corridor from where the agent stands to `end` on `endPoly`; one that stops short of it only when the
  // search ran out of room or `partial` allows it. False, leaving the corridor as it was, without one.
  bool Plan(dtCrowdAgent& a, dtPolyRef endPoly, vec3 end, bool partial);

  // The stages of a step, in order (nav_crowd_step.cpp).
  void ChooseSteering();
  // `tilesChanged`: polygons may have gone since the last step, so every reference is checked.
  void CheckPaths(float deltaTime, bool tilesChanged);
  void Replan(dtCrowdAgent& a);
  void OptimizeTopology(float deltaTime);
  void FindNeighbours(bool tilesChanged);
  // The agent's neighbours of the last step, measured again where they stand now and put nearest first; false,
  // leaving them as they were, when one has left the crowd or the agent's floor.
  bool MeasureNeighbours(dtCrowdAgent& a) const;
  void FindCorners();
  bool CornersHold(int agent) const;
  void Steer();
  void AvoidOthers();
  void Advance(float deltaTime);
  void PushApart();
  void KeepOnMesh();
  // The height of the floor under the agent while it stands within the polygon its corridor starts on, which
  // is convex, so it went there straight over its floor; none once it left it.
  std::optional<float> FloorHeight(int agent);

  NavMesh& mesh_;
  dtCrowd* crowd_;  // holds the agents; the steps are ours
  std::vector<dtCrowdAgent*> agents_;  // the crowd's, by index
  std::optional<uint64_t> checkedTiles_;  // the mesh's tiles as of the last step
  dtObstacleAvoidanceQuery* avoidance_;
  dtObstacleAvoidanceParams avoidParams_{};
  NavNeighbourGrid grid_;
  std::vector<NavNeighbourGrid::Item> gridItems_;
  std::vector<int> active_;          // the agents in the crowd, by index
  std::vector<Tail> tails_;          // by agent
  std::vector<Searched> searched_;   // by agent
  std::vector<Dodge> dodges_;        // by agent
  std::vector<Floor> floors_;        // by agent
  std::vector<unsigned char> pushed_, pushedBefore_;  // by agent: in this round of pushing apart, and in the one before
  unsigned steps_ = 0;
  bool joinedOrLeft_ = true;  // since the last step: the neighbours kept from it may be others than the nearest
  bool ok_ = false;
  int count_ = 0;
};

}  // namespace platform
