// How long the world takes to step its components and routines, per object, at ten and a hundred thousand
// objects: an update and a routine each, updates alone, and routines alone.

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

class Turner : public platform::Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += world().time().deltaTime(); }
};

class Ticker : public platform::Behaviour {
 public:
  float angle = 0;
  void Start() override { StartRoutine(Tick()); }

 private:
  platform::Routine Tick() {
    for (;;) {
      angle *= 0.5f;
      co_await platform::NextFrame{};
    }
  }
};

template <class T>
void StepObjects(benchmark::State& state) {
  platform::TestWorld world;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) world.CreateObject("spinner").AddComponent<T>();
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One component update and one routine step per object and frame.
void BM_StepTenThousandObjects(benchmark::State& state) { StepObjects<Spinner>(state); }
BENCHMARK(BM_StepTenThousandObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StepUpdatesOnly(benchmark::State& state) { StepObjects<Turner>(state); }
BENCHMARK(BM_StepUpdatesOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StepRoutinesOnly(benchmark::State& state) { StepObjects<Ticker>(state); }
BENCHMARK(BM_StepRoutinesOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
