#pragma once
// Ways out of an offline map shared by the pause menu, the win screen and the campaign: the loading
// notice, the player leaving the vehicle they sit in, and the short leave sequence.

#include <string>

#include "platform/routine.h"
#include "platform/world.h"

namespace game {

// The popup for `seconds` and the loading overlay.
void ShowLoading(const std::string& popup, float seconds);
// The player leaves the car, tank or helicopter they sit in; nothing when on foot.
void ExitCurrentVehicle();
// "Loading...", out of the vehicle, one real second, out of a room, then `offlineScene` when a
// single-player match manager exists, else "Main", at time scale 1.
platform::Routine LeaveMap(platform::World& world, std::string offlineScene, bool unlockCursor);
// Where the leave buttons of the pause menu and the end screen both go: back to the campaign from a
// mission, else to the set-up menu.
std::string LeaveButtonScene();

}  // namespace game
