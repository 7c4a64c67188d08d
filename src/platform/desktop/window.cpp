/*
 * Holds the SDL video subsystem, one window and its OpenGL context until destruction. Open has to
 * succeed before the size, fullscreen and swap calls are used, since they hand window_ straight to
 * SDL. ApplyCursor compares the wanted pointer state with the last one applied, so it can run
 * every frame and calls SDL only on a change.
 */
#include "platform/desktop/window.h"

namespace platform::desktop {

// The context is deleted before the window it was made for. The null checks cover an Open that
// stopped part way.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL reads these attributes when the window and context are created, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  // The frame rate is held by the game loop's own wait, not by the display.
  SDL_GL_SetSwapInterval(0);
  return true;
}

// Gives the size in pixels, which on a high-DPI display can exceed the window's size: 1280 units
// at a scale of 2 are 2560 pixels.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::ToggleFullscreen() {
  // The desktop mask includes SDL's plain fullscreen bit, so either fullscreen mode counts as
  // full.
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::ApplyCursor(const Input& input) {
  bool locked = input.cursorLock() == CursorLockMode::Locked;
  bool confined = input.cursorLock() == CursorLockMode::Confined;
  if (locked != locked_) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    locked_ = locked;
  }
  if (confined != confined_) {
    SDL_SetWindowGrab(window_, confined ? SDL_TRUE : SDL_FALSE);
    confined_ = confined;
  }
  // Locking hides the pointer even when the game asks for it to be visible; unlocking brings the
  // game's own choice back.
  bool visible = input.cursorVisible() && !locked;
  if (visible != visible_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    visible_ = visible;
  }
}

}  // namespace platform::desktop
