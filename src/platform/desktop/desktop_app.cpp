#include "platform/desktop/desktop_app.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "platform/desktop/audio_output.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/input_mapper.h"
#include "platform/desktop/game_view.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/text_entry.h"
#include "platform/desktop/window.h"
#include "platform/ads/ads.h"
#include "platform/application.h"
#include "platform/touch_button.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

// Without a target set by the game, the desktop holds this rate.
constexpr int kDefaultFrameRate = 60;

bool IsFullscreenToggle(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  return e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

// Hands the addresses the game opened to the system browser; only web addresses, so content cannot start programs.
void OpenRequestedUrls(World& world, size_t& handled) {
  const auto& urls = Application::Of(world).openedUrls();
  for (; handled < urls.size(); ++handled) {
    const std::string& url = urls[handled];
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
      world.log().Error("not opening \"" + url + "\": only web addresses are opened");
      continue;
    }
    if (SDL_OpenURL(url.c_str()) != 0) world.log().Error("could not open " + url + ": " + SDL_GetError());
  }
}

}  // namespace

int RunDesktop(World& world, const DesktopOptions& options) {
  // No ads are served: the window shows what stands in for them.
  ads::Ads::Of(world).presentation = ads::Presentation::Placeholder;
  // The window is played with a keyboard and a mouse.
  world.system<TouchScreen>().active = false;
  Window window;
  std::string error;
  if (!window.Open({"Brackenfall", options.width, options.height, options.fullscreen}, error)) {
    world.log().Error("cannot open the game window: " + error + " (--headless runs without one)");
    return 1;
  }
  GameView view(world, error);
  if (!error.empty()) {
    world.log().Error("cannot build the renderer's shaders: " + error);
    return 1;
  }
  InputMapper input(world.input());
  TextEntry typing;
  FramePacer pacer;
  const bool scripted = options.frames > 0;
  // Scripted runs are for pictures and measurements: they play no sound.
  std::optional<AudioOutput> audio;
  if (!scripted) audio.emplace(world);
  auto started = std::chrono::steady_clock::now();
  auto last = started;

  bool running = true;
  int frame = 0;
  size_t urlsOpened = 0;
  while (running) {
    glm::ivec2 size = window.drawableSize();
    glm::ivec2 points;
    SDL_GetWindowSize(window.sdl(), &points.x, &points.y);
    vec2 pixelsPerPoint = vec2(size) / glm::max(vec2(points), vec2(1));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      else if (IsFullscreenToggle(event)) window.ToggleFullscreen();
      input.Handle(event, pixelsPerPoint, size.y);
      typing.Handle(world, event);
    }
    if (!running) break;

    size = window.drawableSize();
    world.screen().width = size.x;
    world.screen().height = size.y;
    auto now = std::chrono::steady_clock::now();
    float elapsed = scripted ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    // Escape reaches the game as the key "Escape", which the HUD (once it exists) answers with its pause screen.
    world.Step(elapsed);
    OpenRequestedUrls(world, urlsOpened);
    if (Application::Of(world).quitRequested()) running = false;
    window.ApplyCursor(world.input());
    typing.Update(world);
    if (audio) audio->Update(world);

    view.Draw(world, size.x, size.y);
    ++frame;
    if (scripted && frame >= options.frames) {
      if (!options.screenshot.empty() && !WriteScreenshot(options.screenshot, size.x, size.y, error)) {
        world.log().Error(error);
        return 1;
      }
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      char line[160];
      std::snprintf(line, sizeof line, "%d frames at %dx%d in %.2f s: %.1f frames per second", frame, size.x, size.y,
                    seconds, frame / seconds);
      world.log().Info(line);
      running = false;
    }
    window.Swap();
    if (!scripted) {
      int fps = world.time().targetFrameRate();
      pacer.Wait(fps > 0 ? fps : kDefaultFrameRate);
    }
  }
  world.prefs().Save();
  return 0;
}

}  // namespace platform::desktop
