#pragma once
// The input layer's key names for SDL's keys, by the symbol the user's keyboard
// layout puts on them: "W", "Space", "LeftShift", "Alpha1", "UpArrow"...

#include <string_view>

#include <SDL.h>

namespace platform::desktop {

// Empty for a key the game has no name for.
std::string_view KeyName(SDL_Keycode key);

// The input layer's mouse button number (0 left, 1 right, 2 middle) for an SDL button, or -1.
int MouseButtonNumber(Uint8 sdlButton);

}  // namespace platform::desktop
