#pragma once
// Text forms the game shares: numbers, clocks and colours.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform::text {

// A float in its general form: up to 7 significant digits, no trailing zeros ("12.5", "3", "1E+07").
std::string Float(float v);
// Two decimals ("3.14").
std::string TwoDecimals(float v);
// Minutes and seconds as "{0:00}:{1:00}".
std::string Clock(int minutes, int seconds);
// Whole seconds as "mm:ss".
std::string ClockFromSeconds(int totalSeconds);
// A colour as "RRGGBB" and back (case-insensitive; none when malformed).
std::string ColorToHex(const Color& c);
std::optional<Color> HexToColor(std::string_view hex);

// Parsing that accepts only a whole, clean number.
std::optional<int> ParseInt(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);

}  // namespace platform::text
