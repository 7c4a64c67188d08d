// The UDP transports over ENet on 127.0.0.1: what one end sends between flushes arrives packed, whole and in
// order, reliable messages on their channel and lossy ones on theirs.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/udp_transport.h"

namespace platform::net {
namespace {

Packet Numbered(int i, std::size_t size) {
  Packet p(size, static_cast<std::uint8_t>(i));
  p[0] = static_cast<std::uint8_t>(i >> 8);
  return p;
}

template <class F>
bool Within(double seconds, F done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(UdpTransport, AFlushesMessagesArriveWholeInOrderInAFewDatagrams) {
  std::string error;
  auto server = UdpServerTransport::Listen("127.0.0.1", 0, error);
  ASSERT_TRUE(server) << error;
  auto client = UdpClientTransport::Connect("127.0.0.1", server->Port(), error);
  ASSERT_TRUE(client) << error;

  TransportEvent e;
  PeerId peer = 0;
  bool clientUp = false;
  ASSERT_TRUE(Within(5, [&] {
    while (server->Poll(e))
      if (e.kind == TransportEvent::Kind::Connected) peer = e.peer;
    while (client->Poll(e)) clientUp = clientUp || e.kind == TransportEvent::Kind::Connected;
    server->Flush();
    client->Flush();
    return peer != 0 && clientUp;
  }));

  // One frame's worth each way: many small reliable calls, a long reliable message, and lossy updates.
  auto frame = [](auto send) {
    for (int i = 0; i < 300; ++i) send(Numbered(i, 20 + i % 50), Delivery::Reliable);
    send(Numbered(300, 5000), Delivery::Reliable);
    for (int i = 0; i < 20; ++i) send(Numbered(400 + i, 90), Delivery::Unreliable);
  };
  std::uint64_t datagramsBefore = server->DatagramsReceived();
  frame([&](const Packet& p, Delivery d) { client->Send(p, d); });
  client->Flush();
  frame([&](const Packet& p, Delivery d) { server->Send(peer, p, d); });
  server->Flush();

  std::vector<Packet> reliableAtServer, lossyAtServer, reliableAtClient, lossyAtClient;
  ASSERT_TRUE(Within(5, [&] {
    while (server->Poll(e))
      if (e.kind == TransportEvent::Kind::Received)
        (e.delivery == Delivery::Reliable ? reliableAtServer : lossyAtServer).push_back(e.data);
    while (client->Poll(e))
      if (e.kind == TransportEvent::Kind::Received)
        (e.delivery == Delivery::Reliable ? reliableAtClient : lossyAtClient).push_back(e.data);
    server->Flush();
    client->Flush();
    return reliableAtServer.size() == 301 && reliableAtClient.size() == 301 && lossyAtServer.size() == 20 &&
           lossyAtClient.size() == 20;
  })) << reliableAtServer.size() << " " << reliableAtClient.size() << " " << lossyAtServer.size() << " "
      << lossyAtClient.size();
  for (auto* received : {&reliableAtServer, &reliableAtClient})
    for (int i = 0; i <= 300; ++i) ASSERT_EQ((*received)[i], Numbered(i, i == 300 ? 5000 : 20 + i % 50)) << i;
  for (auto* received : {&lossyAtServer, &lossyAtClient})
    for (int i = 0; i < 20; ++i) ASSERT_EQ((*received)[i], Numbered(400 + i, 90)) << i;
  // 15 KB of small calls, a 5 KB message and 1.8 KB of updates: a datagram per message would be 321.
  EXPECT_LT(server->DatagramsReceived() - datagramsBefore, 40u);
}

}  // namespace
}  // namespace platform::net
