#pragma once
// Typing into the retained UI's focused input field: typed characters are
// added, Backspace takes the last one off, Return ends the edit.

#include <SDL.h>

namespace platform {
class World;
}

namespace platform::desktop {

class TextEntry {
 public:
  void Handle(World& world, const SDL_Event& event);
  // Asks the system for typed text (and its input method) only while a field has the focus.
  void Update(World& world);

 private:
  bool active_ = true;  // SDL starts with text input on
};

}  // namespace platform::desktop
