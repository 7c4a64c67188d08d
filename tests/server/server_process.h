#pragma once
// brackenfall-server started as its own process on a free localhost UDP port, its standard error in a file;
// stopped with SIGTERM when the handle goes.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace game::testing {

class ServerProcess {
 public:
  // The binary is found through BRACKENFALL_BIN_DIR; started() is false when it could not be.
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool started() const { return started_; }
  const std::string& binary() const { return binary_; }
  std::uint16_t port() const { return port_; }
  // The highest resident memory of the process so far, in kilobytes (0 when unknown).
  long PeakMemoryKb() const;
  // What it has logged so far.
  std::string Logged() const;
  // Stops the server and returns what it logged.
  std::string Stop();

 private:
  std::string binary_, logPath_;
  std::uint16_t port_ = 0;
  pid_t pid_ = 0;
  bool started_ = false;
};

}  // namespace game::testing
