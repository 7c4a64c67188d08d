#pragma once
// The platform log: plain lines and error lines, echoed to stderr and kept for tests. A line is one line:
// control characters in it (from peers, servers or files) are escaped, and it is cut at kMaxLineBytes.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Log {
 public:
  struct Line {
    bool error = false;
    std::string text;
  };

  void Info(std::string_view text);
  void Error(std::string_view text);

  const std::deque<Line>& lines() const { return lines_; }
  bool Contains(std::string_view part) const;
  int Count(std::string_view part) const;
  void Clear() { lines_.clear(); }

  // Whether lines also go to stderr (on by default).
  void SetEcho(bool echo) { echo_ = echo; }
  void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }

  static constexpr std::size_t kMaxLineBytes = 2048;

 private:
  void Add(bool error, std::string_view text);

  static constexpr std::size_t kKeptLines = 20000;
  std::deque<Line> lines_;
  bool echo_ = true;
  std::string prefix_;
};

}  // namespace platform
