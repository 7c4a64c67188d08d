#pragma once
// A room client over UDP on the wall clock, its events written down, for tests against brackenfall-server.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/client.h"
#include "platform/net/net_rig.h"
#include "platform/net/udp_transport.h"

namespace platform::net::testing {

inline double WallClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct UdpPeer {
  Log log;
  Recorder events;
  Client client{log, WallClock};

  // Connects to the server on the port as nickname; false when the socket cannot be opened.
  bool Connect(std::uint16_t port, const std::string& nickname) {
    log.SetEcho(false);
    client.SetListener(&events);
    client.SetNickName(nickname);
    std::string error;
    auto link = UdpClientTransport::Connect("127.0.0.1", port, error);
    if (!link) return false;
    client.Connect(std::move(link), "eu", "1.0");
    return true;
  }
};

// Updates the peers until done holds (true) or ten seconds have passed (false).
inline bool RunUntil(const std::vector<UdpPeer*>& peers, const std::function<bool()>& done,
                     const std::function<void()>& eachTurn = {}) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto* p : peers) p->client.Update();
    if (eachTurn) eachTurn();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace platform::net::testing
