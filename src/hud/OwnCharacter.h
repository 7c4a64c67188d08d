#pragma once
// Whether a component belongs to the local player's own character: the copies of other players' characters
// in a room carry the same HUD parts, which must neither draw nor take over the local player's HUD.

#include "platform/behaviour.h"

namespace game {

// True outside a room, where there is no network view.
bool OnOwnCharacter(const platform::Behaviour& component);

}  // namespace game
