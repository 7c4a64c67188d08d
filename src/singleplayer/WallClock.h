#pragma once
// The clock of offline matches: wall-clock seconds counted from the calendar's first day in local time, as
// the match clocks, the kill streak and the zombie player's healing compare them, and whole seconds of it.

#include "platform/world.h"

namespace game {

// Seconds since 0001-01-01 00:00 of the local date and time; tests replace the world's wall clock.
double WallClockSeconds(platform::World& world);

// The nearest whole second, halves to the even neighbour.
double Whole(double seconds);

}  // namespace game
