/*
 * Writes numbers, clocks and colours as text and reads numbers and hex colours back. Writers
 * format into small stack buffers, while readers return an empty optional on failure, so callers
 * must check before using a value. No state is kept between calls.
 */
#include "platform/text_format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::text {

std::string Float(float v) {
  // Spelled out because %G would print "NAN" and "INF".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  // %G keeps a two-digit exponent with a sign, as the general form does ("1E+07").
  return s;
}

std::string TwoDecimals(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

std::string Clock(int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}

std::string ClockFromSeconds(int totalSeconds) {
  // The remainder of a negative number is negative, so -5 would otherwise print a minus sign
  // inside the clock. 125 gives "02:05".
  if (totalSeconds < 0) totalSeconds = 0;
  return Clock(totalSeconds / 60, totalSeconds % 60);
}

// Clamping keeps each channel to two hex digits, which fits ColorToHex's buffer. 0.5 becomes
// 127.5, rounds to 128 and prints as "80".
static int ToByte(float f) { return static_cast<int>(std::lround(math::Clamp01(f) * 255.0f)); }

std::string ColorToHex(const Color& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return buf;
}

std::optional<Color> HexToColor(std::string_view hex) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha stays 255, fully opaque, when only six digits are given.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = hex[i * 2 + k];
      int d = (ch >= '0' && ch <= '9') ? ch - '0'
              : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                         : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    bytes[i] = v;
  }
  return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

std::optional<int> ParseInt(std::string_view s) {
  std::string str(s);
  if (str.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(str.c_str(), &end, 10);
  // A stop before the end refuses "12a"; the range check matters where long is wider than int.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> ParseFloat(std::string_view s) {
  std::string str(s);
  if (str.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(str.c_str(), &end);
  // strtof also reads "inf" and "nan", which the finite check refuses.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace platform::text
