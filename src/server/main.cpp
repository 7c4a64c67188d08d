// brackenfall-server: the room server on a UDP port, logging rooms as they are created, joined and closed, and
// every message it refuses. It checks the game's calls as the game's receivers do.

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "net/RoomProtocol.h"
#include "platform/log.h"
#include "platform/net/room_server.h"
#include "platform/net/udp_transport.h"

namespace {

// A signal handler may portably do little more than write a flag of this type, so the handler only
// sets it and the main loop does the stopping.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

int Usage() {
  std::cerr << "usage: brackenfall-server [--port N] [--templates FILE]\n"
               "  --port N          UDP port to listen on (default "
            << platform::net::kDefaultPort
            << ")\n"
               "  --templates FILE  the networked template names (or folders ending in /) clients may instantiate, one a line\n";
  // Bad arguments end with 2, while an unreadable template file or a failed listen ends with 1.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long port = platform::net::kDefaultPort;
  platform::net::RoomServerOptions options = game::protocol::RoomServerChecks();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // An option given last, without its value, fails this test and ends in the usage text.
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      // Parsing stops at the first character that is no digit, so "80x" is refused here. An empty
      // value parses as 0 and an overflowing one saturates, and both fall outside the range.
      if (*end != '\0' || port < 1 || port > 65535) return Usage();
    } else if (arg == "--templates" && i + 1 < argc) {
      std::ifstream file(argv[++i]);
      if (!file) {
        std::cerr << "cannot read " << argv[i] << "\n";
        return 1;
      }
      for (std::string line; std::getline(file, line);)
        if (!line.empty()) options.networkTemplates.insert(line);
    } else {
      return Usage();
    }
  }

  platform::Log log;
  std::string error;
  auto transport = platform::net::UdpServerTransport::Listen("0.0.0.0", static_cast<std::uint16_t>(port), error);
  if (!transport) {
    log.Error(error);
    return 1;
  }
  // Declared after the transport and the log, so it is destroyed before them.
  platform::net::RoomServer server(*transport, log, std::move(options));
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  log.Info("brackenfall-server listening on UDP port " + std::to_string(port));
  // The flag is read between passes, so a stop request lets the current Service call finish.
  while (!stopRequested) {
    transport->Wait(10);
    server.Service();
  }
  log.Info("brackenfall-server stopped");
  return 0;
}
