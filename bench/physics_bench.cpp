// The physics layer under load: a level of 1,000 static boxes with 100 character controllers
// moving every fixed step, and raycasts against the same level.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/physics/physics_controller.h"
#include "platform/physics/physics_scene.h"

namespace {

using namespace platform;

constexpr float kFixedStep = 0.02f;

// The ground is 1 m thick and centred at y = -0.5, which puts its top at y = 0, where each box is
// set by half its height. The fixed seed repeats the same sizes in each run, so timings stay
// comparable.
void BuildLevel(PhysicsScene& scene) {
  scene.CreateCollider(BoxGeometry{{0, 0, 0}, {200, 1, 200}}, Pose{{0, -0.5f, 0}});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> size(0.5f, 3.0f);
  for (int i = 0; i < 1000; ++i) {
    glm::vec3 extent{size(random), size(random), size(random)};
    // Rows of 32 at 4 m spacing: box 33 lands at x = -56, z = -56. Extents stay within 3 m, so
    // neighbours keep a gap of at least 1 m.
    glm::vec3 at{-60 + (i % 32) * 4.0f, extent.y / 2, -60 + (i / 32) * 4.0f};
    scene.CreateCollider(BoxGeometry{{0, 0, 0}, extent}, Pose{at});
  }
}

void BM_ControllersMovingEachFixedStep(benchmark::State& state) {
  PhysicsScene scene;
  BuildLevel(scene);
  // These are addresses of controllers the scene owns, so they must stay valid while further
  // controllers are created.
  std::vector<PhysicsController*> players;
  for (int i = 0; i < 100; ++i) {
    auto& c = scene.CreateController({-58 + (i % 10) * 12.0f, 0.1f, -58 + (i / 10) * 12.0f});
    c.SetCenter({0, 1, 0});
    players.push_back(&c);
  }
  float time = 0;
  for (auto _ : state) {
    time += kFixedStep;
    for (std::size_t i = 0; i < players.size(); ++i) {
      // The index is added as radians, which sends the controllers in different directions from
      // the first step on.
      float heading = time * 0.5f + static_cast<float>(i);
      glm::vec3 motion = glm::vec3(std::sin(heading), 0, std::cos(heading)) * (6 * kFixedStep);
      // Set after the horizontal part is scaled, so this is metres per step and not a speed. It
      // keeps pressing the controller down; the grounded state is read before this step's move.
      motion.y = players[i]->isGrounded() ? -0.3f : -0.2f;
      players[i]->Move(motion, kFixedStep);
    }
    scene.Step(kFixedStep);
  }
  // Items are single controller moves, 100 for each iteration, while steps/s counts whole scene
  // steps.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(players.size()));
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ControllersMovingEachFixedStep)->Unit(benchmark::kMillisecond);

void BM_Raycasts(benchmark::State& state) {
  PhysicsScene scene;
  BuildLevel(scene);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  std::uniform_real_distribution<float> unit(-1, 1);
  // Drawn before the timed loop so that random number generation is not measured; the loop cycles
  // through the 1,024 rays.
  std::vector<std::pair<glm::vec3, glm::vec3>> rays;
  for (int i = 0; i < 1024; ++i)
    rays.push_back({{coordinate(random), 1.5f, coordinate(random)}, {unit(random), unit(random) * 0.3f, unit(random)}});
  std::size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[next++ % rays.size()];
    hits += scene.Raycast(origin, direction, 100).has_value();
  }
  // Uses the hit count so that the compiler cannot drop the raycasts as dead work.
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycasts);

}  // namespace
