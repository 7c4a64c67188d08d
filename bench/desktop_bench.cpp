// Frames per second of the desktop build: the world stepped and drawn in a
// 1280x720 window on the start map, its UI included. Needs a display: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"` for the software renderer's figure.

#include <benchmark/benchmark.h>

#include "platform/desktop/desktop_app.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/game_view.h"
#include "platform/desktop/window.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace {

void BM_DesktopFrame1280x720(benchmark::State& state) {
  platform::WorldOptions options;
  options.echoLog = false;
  platform::World world(options);
  // The test map: a 3D scene with the player's view and HUD, as in the window's picture.
  if (!world.scenes().LoadScene("TestMap")) {
    state.SkipWithError("no test map in the content");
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
  for (auto _ : state) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    world.Step(1.0f / 60.0f);
    view.Draw(world, size.x, size.y);
    window.Swap();
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel("TestMap " + std::to_string(size.x) + "x" + std::to_string(size.y));
}
BENCHMARK(BM_DesktopFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
