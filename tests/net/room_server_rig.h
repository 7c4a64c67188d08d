#pragma once
// An in-process room server on a loopback network, for fixtures that play several client worlds in one
// process. Clients connect through `net.Connect()`.

#include <memory>

#include "net/RoomProtocol.h"
#include "platform/log.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"

namespace game::testing {

class RoomServerRig {
 protected:
  RoomServerRig() : serverTransport(net.Listen()) {
    serverLog.SetEcho(false);
    server = std::make_unique<platform::net::RoomServer>(*serverTransport, serverLog, protocol::RoomServerChecks());
  }
  // One frame of 1/60 s on the network and the server; the fixture steps its worlds after it.
  void AdvanceServer() {
    net.Advance(1.0 / 60.0);
    server->Service();
  }

  platform::net::LoopbackNetwork net;
  platform::Log serverLog;
  std::unique_ptr<platform::net::ServerTransport> serverTransport;
  std::unique_ptr<platform::net::RoomServer> server;
};

}  // namespace game::testing
