/*
 * Escapes and shortens each text once, then echoes it if asked and keeps it for Contains and Count
 * to search.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace platform {

namespace {

// Control characters written as escapes, so no text can start a line of its own or move the cursor.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), Log::kMaxLineBytes) + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The cut waits for a byte that starts a UTF-8 character, as continuation bytes look like
    // 10xxxxxx; so a character is not split, and a line may run slightly past the limit.
    if (out.size() >= Log::kMaxLineBytes && (c & 0xC0) != 0x80) {
      out += "... (" + std::to_string(text.size() - i) + " more bytes)";
      break;
    }
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      // Four characters, such as \x1B, and the terminator.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

void Log::Info(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }

void Log::Add(bool error, std::string_view raw) {
  std::string text = OneLine(raw);
  // The prefix and the "error: " mark are only echoed, so searches of the kept lines do not see
  // them.
  if (echo_) (error ? std::cerr : std::clog) << prefix_ << (error ? "error: " : "") << text << '\n';
  lines_.push_back({error, std::move(text)});
  // The oldest line goes first, so Count covers only the last kKeptLines.
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

bool Log::Contains(std::string_view part) const { return Count(part) > 0; }

int Log::Count(std::string_view part) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.text.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace platform
