#pragma once
// The game's window with its OpenGL 3.3 core context.

#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/input.h"

namespace platform::desktop {

struct WindowOptions {
  std::string title = "Brackenfall";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with `error` set when there is no display or no suitable GL.
  bool Open(const WindowOptions& options, std::string& error);

  SDL_Window* sdl() const { return window_; }
  SDL_GLContext context() const { return context_; }
  glm::ivec2 drawableSize() const;
  void ToggleFullscreen();
  // Locks and hides the pointer as the game asks: relative motion while locked.
  void ApplyCursor(const Input& input);
  void Swap() { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool locked_ = false;
  bool confined_ = false;
  bool visible_ = true;
};

}  // namespace platform::desktop
