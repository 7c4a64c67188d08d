#pragma once
// Turns the window's keyboard and mouse events into the input layer's state.

#include <set>
#include <string>

#include <SDL.h>

#include "platform/input.h"

namespace platform::desktop {

class InputMapper {
 public:
  explicit InputMapper(Input& input) : input_(input) {}

  // Mouse positions come in window points; `pixelsPerPoint` and the drawable's height turn them into
  // screen pixels from the bottom left.
  void Handle(const SDL_Event& event, vec2 pixelsPerPoint, int screenHeight);
  // Lets go of everything held, as when the window loses the focus.
  void ReleaseHeld();

  // The look axes move this much per pixel of mouse motion, and the wheel this much per notch.
  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kScrollPerNotch = 0.1f;

 private:
  void Set(const std::string& key, bool held);
  void Point(int x, int y);

  Input& input_;
  std::set<std::string> held_;
  std::set<int> buttons_;
  vec2 pixelsPerPoint_{1, 1};
  int screenHeight_ = 0;
};

}  // namespace platform::desktop
