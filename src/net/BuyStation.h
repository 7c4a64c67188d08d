#pragma once
// What both buy stations share: taking the match manager's panel, freeing and locking the weapon in hand and
// the cursor, and the offline keys that close a station.

#include <cstdint>

#include "platform/behaviour.h"

namespace game {

class WeaponManager;

namespace buy_station {

// The weapon in hand holds its fire, the panel shows and the cursor is free.
void Open(platform::GameObject* panel, WeaponManager* inventory);
// The local player's weapon in hand may fire again, the panel hides and the cursor is locked.
void Close(platform::GameObject* panel);
// Offline, Tab or E pressed while the single-player match runs, in a frame after the one that opened the panel.
bool CloseKeyPressed(const platform::Behaviour& station, uint64_t openedFrame);

}  // namespace buy_station
}  // namespace game
