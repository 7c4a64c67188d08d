// How long the world takes to step its components and routines.

#include <benchmark/benchmark.h>

#include "platform/test_world.h"

namespace {

class Spinner : public platform::Behaviour {
 public:
  float angle = 0;
  void Start() override { StartRoutine(Tick()); }
  void Update() override { angle += world().time().deltaTime(); }

 private:
  platform::Routine Tick() {
    for (;;) {
      angle *= 0.5f;
      co_await platform::NextFrame{};
    }
  }
};

void BM_StepTenThousandObjects(benchmark::State& state) {
  platform::TestWorld world;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  // One component update and one routine step per object and frame.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepTenThousandObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
