// The physics components under load: 1,000 box colliders and 100 character controllers moved in
// every fixed step of a world, and raycasts through the world's queries.

#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"

namespace {

using namespace platform;

// Steers its object's controller along a slowly turning heading. The controller is looked up in
// every fixed step and used unchecked, so the object must carry a CharacterController, and the
// lookup is part of the measured time.
class Wanderer : public Behaviour {
 public:
  float heading = 0;
  void FixedUpdate() override {
    auto controller = GetComponent<CharacterController>();
    heading += world().time().deltaTime() * 0.5f;
    vec3 motion = vec3(std::sin(heading), 0, std::cos(heading)) * (6 * world().time().deltaTime());
    // Replaces the vertical part after the scaling by deltaTime(), so it is a distance per step:
    // 0.3 m down when grounded, 0.2 m otherwise.
    motion.y = controller->isGrounded() ? -0.3f : -0.2f;
    controller->Move(motion);
  }
};

// Seed, size range and grid match the level in physics_bench.cpp, so the two benchmarks differ in
// the layer they go through and not in the geometry. Sizes go into the collider's size and leave
// the transform's scale alone.
void BuildLevel(World& world) {
  GameObject& ground = world.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {200, 1, 200};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> size(0.5f, 3.0f);
  for (int i = 0; i < 1000; ++i) {
    vec3 extent{size(random), size(random), size(random)};
    GameObject& box = world.CreateObject("Box");
    // Half the height as y rests the box on the ground's top at y = 0; box 999 ends the grid at x
    // = -32, z = 64.
    box.transform().SetPosition({-60 + (i % 32) * 4.0f, extent.y / 2, -60 + (i / 32) * 4.0f});
    box.AddComponent<BoxCollider>().size = extent;
  }
}

void BM_WorldWithControllersMovingEachFixedStep(benchmark::State& state) {
  TestWorld world;
  world.MakeCurrent();
  BuildLevel(world);
  for (int i = 0; i < 100; ++i) {
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({-58 + (i % 10) * 12.0f, 0.1f, -58 + (i / 10) * 12.0f});
    player.AddComponent<CharacterController>().center = {0, 1, 0};
    // Starting headings are one radian apart, so the players spread out instead of moving in
    // parallel.
    player.AddComponent<Wanderer>().heading = static_cast<float>(i);
  }
  // The world advances by exactly one fixed interval per iteration, which is what lets steps/s
  // stand for fixed steps.
  for (auto _ : state) world.Step(world.time().fixedDeltaTime());
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldWithControllersMovingEachFixedStep)->Unit(benchmark::kMillisecond);

void BM_WorldRaycasts(benchmark::State& state) {
  TestWorld world;
  world.MakeCurrent();
  BuildLevel(world);
  // Fetched once outside the loop, so the timing covers the raycasts and not the system lookup.
  auto& physics = world.system<PhysicsWorld>();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  std::uniform_real_distribution<float> unit(-1, 1);
  // The same seed and ranges as the scene-level raycast benchmark; drawing the rays up front keeps
  // the generator out of the timing.
  std::vector<std::pair<vec3, vec3>> rays;
  for (int i = 0; i < 1024; ++i)
    rays.push_back({{coordinate(random), 1.5f, coordinate(random)}, {unit(random), unit(random) * 0.3f, unit(random)}});
  std::size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[next++ % rays.size()];
    hits += physics.Raycast(origin, direction, 100).has_value();
  }
  // Keeps the results observable, so the raycast loop cannot be optimised away.
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldRaycasts);

}  // namespace
