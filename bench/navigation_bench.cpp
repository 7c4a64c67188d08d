// Navigation under load: 100 agents on a 100 by 100 map with 200 obstacles, patrolling between random
// points or all chasing one moving target, one frame per iteration; building that map's mesh; and chasers on
// the shipped offline map after a player who strolls or runs.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"

namespace {

using namespace platform;

constexpr int kAgents = 100;
constexpr float kHalfMap = 50;

void AddBox(World& world, Transform& level, vec3 position, vec3 size) {
  GameObject& box = world.CreateObject("Box");
  box.transform().SetParent(&level);
  box.transform().SetPosition(position);
  box.transform().SetLocalScale(size);
  box.AddComponent<BoxCollider>();
}

struct Map {
  TestWorld world;
  std::vector<NavMeshAgent*> agents;
  std::mt19937 random{5};

  Map() {
    GameObject& level = world.CreateObject("Level");
    level.AddComponent<NavMeshSurface>();
    AddBox(world, level.transform(), {0, -0.5f, 0}, {2 * kHalfMap, 1, 2 * kHalfMap});
    std::uniform_real_distribution<float> size(1, 4);
    for (int i = 0; i < 200; ++i) {
      vec3 extent{size(random), 2, size(random)};
      AddBox(world, level.transform(), {-45 + (i % 15) * 6.5f, 1, -45 + (i / 15) * 6.5f}, extent);
    }
    world.system<NavigationWorld>().Build();
    for (int i = 0; i < kAgents; ++i) {
      GameObject& o = world.CreateObject("Agent");
      o.transform().SetPosition({-48 + (i % 10) * 10.3f, 0, -48 + (i / 10) * 10.3f});
      auto& agent = o.AddComponent<NavMeshAgent>();
      agent.stoppingDistance = 0.5f;
      agents.push_back(&agent);
    }
  }

  vec3 RandomPoint() {
    std::uniform_real_distribution<float> coordinate(-kHalfMap, kHalfMap);
    return {coordinate(random), 0, coordinate(random)};
  }
};

void BM_AgentsPatrolling(benchmark::State& state) {
  Map map;
  NavigationWorld& nav = map.world.system<NavigationWorld>();
  for (auto _ : state) {
    for (NavMeshAgent* agent : map.agents) {
      if (agent->remainingDistance() > agent->stoppingDistance) continue;
      if (auto point = nav.SamplePosition(map.RandomPoint(), 2)) agent->SetDestination(*point);
    }
    map.world.StepFrames(1);
  }
}
BENCHMARK(BM_AgentsPatrolling)->Unit(benchmark::kMillisecond);

void BM_AgentsChasingOneTarget(benchmark::State& state) {
  Map map;
  float time = 0;
  for (auto _ : state) {
    time += 1.0f / 60.0f;
    vec3 target{30 * std::sin(time * 0.3f), 0, 30 * std::cos(time * 0.3f)};
    for (NavMeshAgent* agent : map.agents) agent->SetDestination(target);
    map.world.StepFrames(1);
  }
}
BENCHMARK(BM_AgentsChasingOneTarget)->Unit(benchmark::kMillisecond);

void BM_BuildMesh(benchmark::State& state) {
  Map map;
  for (auto _ : state) map.world.system<NavigationWorld>().Build();
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

// The shipped offline map with the benchmark's N chasers (the zombies' size, speed and stop), placed round its
// edges; none when the map does not load, and the benchmark is then skipped.
std::optional<std::vector<NavMeshAgent*>> ChasersOnEmpire(TestWorld& world, benchmark::State& state) {
  if (!world.Load("scenes/SpEmpire")) {
    state.SkipWithError("SpEmpire did not load");
    return std::nullopt;
  }
  const int64_t count = state.range(0);
  std::vector<NavMeshAgent*> chasers;
  const vec3 edges[] = {{-27, 0, 8}, {26, 0, 6}, {0, 0, 27}, {0, 0, -27}, {-5, 0, 27}, {27, 0, -10}};
  for (int i = 0; i < count; ++i) {
    GameObject& o = world.CreateObject("Chaser");
    o.transform().SetPosition(edges[i % 6] + vec3(static_cast<float>(i / 6 % 4), 0, static_cast<float>(i / 24)));
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.speed = 3;
    agent.radius = 0.4f;
    agent.stoppingDistance = 1.4f;
    chasers.push_back(&agent);
  }
  return chasers;
}

}  // namespace

// The shipped offline map with N enemies' agents chasing one player round the square as one crowd, one
// frame of the whole map per iteration (the agents only: no animation or enemy logic on them).
void BM_ChasersOnEmpire(benchmark::State& state) {
  TestWorld world;
  auto placed = ChasersOnEmpire(world, state);
  if (!placed) return;
  std::vector<NavMeshAgent*>& chasers = *placed;
  float time = 0;
  for (auto _ : state) {
    time += 1.0f / 60.0f;
    vec3 player{4 * std::sin(time * 0.2f), 0, 4 * std::cos(time * 0.2f)};
    for (NavMeshAgent* agent : chasers) agent->SetDestination(player);
    world.StepFrames(1);
  }
}
BENCHMARK(BM_ChasersOnEmpire)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// The same chasers after a player who runs laps of a square 20 m across round the middle of the map at 5 m/s,
// from one polygon of the mesh into the next every few steps; `worst_ms` is the slowest frame.
void BM_ChasersAfterARunnerOnEmpire(benchmark::State& state) {
  TestWorld world;
  auto placed = ChasersOnEmpire(world, state);
  if (!placed) return;
  std::vector<NavMeshAgent*>& chasers = *placed;
  const vec3 corners[] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  float along = 0;
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    along = std::fmod(along + 5.0f / 60.0f, 80.0f);
    int side = static_cast<int>(along / 20);
    vec3 player = glm::mix(corners[side], corners[(side + 1) % 4], std::fmod(along, 20.0f) / 20);
    for (NavMeshAgent* agent : chasers) agent->SetDestination(player);
    world.StepFrames(1);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_ChasersAfterARunnerOnEmpire)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(600);
