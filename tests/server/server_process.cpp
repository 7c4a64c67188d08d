/*
 * Runs the server binary as a child process for a test. The constructor picks a port and spawns
 * the child, and Stop ends it and hands back its log. The port goes both on the command line and
 * into the log file's name. Stop clears started_ and logPath_, so the destructor's own call after
 * it sends no signal and removes no file.
 */
#include "server/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace game::testing {

namespace {

// Port 0 in the zeroed address makes the kernel choose an unused port, which getsockname reads
// back.
std::uint16_t FreeUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

ServerProcess::ServerProcess() : port_(FreeUdpPort()) {
  const char* binDir = std::getenv("BRACKENFALL_BIN_DIR");
  if (!binDir) return;
  binary_ = std::string(binDir) + "/brackenfall-server";
  logPath_ = (std::filesystem::temp_directory_path() / ("brackenfall-server-" + std::to_string(port_) + ".log")).string();
  std::string portText = std::to_string(port_);
  std::vector<char*> argv = {binary_.data(), const_cast<char*>("--port"), portText.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's standard error. O_TRUNC drops what an earlier run on the same port
  // may have left.
  posix_spawn_file_actions_addopen(&actions, 2, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  started_ = posix_spawn(&pid_, binary_.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
}

ServerProcess::~ServerProcess() { Stop(); }

long ServerProcess::PeakMemoryKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::string ServerProcess::Logged() const {
  if (logPath_.empty()) return {};
  std::ifstream file(logPath_);
  std::stringstream log;
  log << file.rdbuf();
  return log.str();
}

std::string ServerProcess::Stop() {
  if (started_) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child, so the log is read after it has ended.
    waitpid(pid_, &status, 0);
    started_ = false;
  }
  std::string log = Logged();
  if (!logPath_.empty()) std::filesystem::remove(logPath_);
  logPath_.clear();
  return log;
}

}  // namespace game::testing
