#include "platform/log.h"

#include <iostream>

namespace platform {

void Log::Info(std::string_view text) { Add(false, text); }
void Log::Error(std::string_view text) { Add(true, text); }

void Log::Add(bool error, std::string_view text) {
  if (echo_) (error ? std::cerr : std::clog) << prefix_ << (error ? "error: " : "") << text << '\n';
  lines_.push_back({error, std::string(text)});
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
