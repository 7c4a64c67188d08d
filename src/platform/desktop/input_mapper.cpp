/*
 * Translates SDL events into calls on Input, converting positions to pixels with y upwards. Handle
 * first stores the scale and height that Point needs, then picks by event type. Keys and buttons
 * that are down are also kept in held_ and buttons_, so that losing the focus can release exactly
 * those.
 */
#include "platform/desktop/input_mapper.h"

#include "platform/desktop/key_names.h"

namespace platform::desktop {

void InputMapper::Set(const std::string& key, bool held) {
  if (held) held_.insert(key);
  else held_.erase(key);
  input_.SetKey(key, held);
}

void InputMapper::Point(int x, int y) {
  // With 2 pixels per point and a height of 1440, y = 100 becomes 1440 - 200 = 1240.
  input_.SetMousePosition({static_cast<float>(x) * pixelsPerPoint_.x,
                           static_cast<float>(screenHeight_) - static_cast<float>(y) * pixelsPerPoint_.y});
}

void InputMapper::Handle(const SDL_Event& event, vec2 pixelsPerPoint, int screenHeight) {
  pixelsPerPoint_ = pixelsPerPoint;
  screenHeight_ = screenHeight;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key is reported down once.
      if (event.key.repeat) return;
      std::string_view name = KeyName(event.key.keysym.sym);
      // Keys without a name in the table are ignored.
      if (!name.empty()) Set(std::string(name), event.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION:
      // Screen y grows downwards; the look axes and positions grow upwards.
      input_.MoveMouse(static_cast<float>(event.motion.xrel) * kMouseAxisPerPixel,
                       -static_cast<float>(event.motion.yrel) * kMouseAxisPerPixel);
      Point(event.motion.x, event.motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = MouseButtonNumber(event.button.button);
      // Buttons other than left, right and middle change nothing, not even the position.
      if (button < 0) return;
      bool held = event.type == SDL_MOUSEBUTTONDOWN;
      if (held) buttons_.insert(button);
      else buttons_.erase(button);
      input_.SetMouseButton(button, held);
      Point(event.button.x, event.button.y);
      return;
    }
    case SDL_MOUSEWHEEL:
      input_.Scroll(event.wheel.preciseY * kScrollPerNotch);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseHeld();
      return;
    default: return;
  }
}

// A key or button let go while another window has the focus might otherwise stay down. An up event
// that still arrives later only clears it again.
void InputMapper::ReleaseHeld() {
  for (const std::string& key : held_) input_.SetKey(key, false);
  held_.clear();
  for (int button : buttons_) input_.SetMouseButton(button, false);
  buttons_.clear();
}

}  // namespace platform::desktop
