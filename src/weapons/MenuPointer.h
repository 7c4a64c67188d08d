#pragma once
// Whether a menu over the match takes the mouse: the pause menu and its settings, the scoreboard and team
// choice, the shops and the end screen, online and offline. A click made there works the menu, not the gun.

#include "platform/world.h"

namespace game {

// Of the current world.
bool MenuTakesPointer();

}  // namespace game
