// Frames per second of the desktop build: the world stepped and drawn in a
// 1280x720 window, its UI included, on the shapes-only test map and on the
// heaviest dressed map with a crowd and its effects. Needs a display: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"` for the software renderer's figures.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/desktop/desktop_app.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/game_view.h"
#include "platform/desktop/window.h"
#include "platform/particle_system.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace {

constexpr const char* kImpacts[] = {"templates/impacts/Concrete", "templates/impacts/Metal", "templates/impacts/Flesh"};

// Steps and draws the scene once per iteration; `everyFrame` adds what the scenario does each frame.
void RunFrames(benchmark::State& state, const char* scene, const std::function<void(platform::World&)>& setUp,
               const std::function<void(platform::World&, int)>& everyFrame) {
  platform::WorldOptions options;
  options.echoLog = false;
  platform::World world(options);
  if (!world.scenes().LoadScene(scene)) {
    state.SkipWithError("the scene is not in the content");
    return;
  }
  platform::desktop::Window window;
  std::string error;
  if (!window.Open({"Brackenfall benchmark", 1280, 720, false}, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  platform::desktop::GameView view(world, error);
  glm::ivec2 size = window.drawableSize();
  world.screen() = {size.x, size.y};
  if (setUp) setUp(world);
  int frame = 0;
  for (auto _ : state) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    if (everyFrame) everyFrame(world, frame++);
    world.Step(1.0f / 60.0f);
    view.Draw(world, size.x, size.y);
    window.Swap();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(scene) + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
}

// The test map: shapes only, the player's view and HUD, as in the window's first picture.
void BM_DesktopFrame1280x720(benchmark::State& state) { RunFrames(state, "TestMap", nullptr, nullptr); }
BENCHMARK(BM_DesktopFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rainy docks with their hills, trees and grass, ten soldiers and thirty zombies in view of the
// room camera, shots striking round them and an explosion every half second.
void BM_DesktopDressedFrame1280x720(benchmark::State& state) {
  auto place = [](platform::World& world, const char* path, int count, float z) {
    auto original = world.resources().LoadContent<platform::Template>(path);
    for (int i = 0; original && i < count; ++i)
      world.Instantiate(*original, {static_cast<float>(i % 10) * 3 - 13.5f, 0.1f, z + static_cast<float>(i / 10) * 3},
                        platform::quat(1, 0, 0, 0));
  };
  auto setUp = [&](platform::World& world) {
    place(world, "resources/Characters/Team1/Player1", 10, -8);
    place(world, "resources/WaveAI/Zombies/Walker", 30, 6);
  };
  auto effects = [](platform::World& world, int frame) {
    if (frame % 3 != 0) return;
    auto impact = world.resources().LoadContent<platform::Template>(kImpacts[frame / 3 % 3]);
    float x = static_cast<float>(frame * 7 % 28) - 14;
    if (impact) world.Instantiate(*impact, {x, 0.05f, 2}, platform::quat(1, 0, 0, 0));
    if (frame % 30 == 0)
      if (auto blast = world.resources().LoadContent<platform::Template>("templates/weapons/Explosion"))
        world.Instantiate(*blast, {-x, 0.2f, 20}, platform::quat(1, 0, 0, 0)).GetComponent<platform::ParticleSystem>()->Play();
  };
  RunFrames(state, "SpDocks", setUp, effects);
}
BENCHMARK(BM_DesktopDressedFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
