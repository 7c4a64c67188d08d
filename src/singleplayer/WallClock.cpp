#include "singleplayer/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace game {

namespace {

// From 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kEpochFromFirstDay = 62135596800.0;

// How far the local time is ahead of universal time at that moment.
double LocalOffset(std::time_t at) {
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  return static_cast<double>(local.tm_gmtoff);
}

}  // namespace

double WallClockSeconds(platform::World& world) {
  auto now = world.time().Now();
  double sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
  return kEpochFromFirstDay + sinceEpoch + LocalOffset(std::chrono::system_clock::to_time_t(now));
}

double Whole(double seconds) { return std::nearbyint(seconds); }

}  // namespace game
