// brackenfall-server over ENet against one hostile peer: it sends random and mutated messages, claims rights
// it lacks, bloats properties and buffers, sends packets beyond the message limit, and opens and drops many
// connections, while two honest players keep exchanging calls and a third lists, joins and plays.

#include <enet/enet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <sstream>

#include "server/server_process.h"
#include "server/udp_peer.h"

namespace platform::net::testing {
namespace {

using ::testing::HasSubstr;

constexpr int kMatchView = 1;

// Under the address checker the process also holds the checker's shadow memory and up to 256 MB of freed
// blocks in quarantine, so its peak says nothing about what the server keeps; the bound holds in plain builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif

// A peer that sends whatever it likes over UDP.
class RawUdpPeer {
 public:
  bool Open(std::uint16_t port) {
    std::string error;
    link_ = UdpClientTransport::Connect("127.0.0.1", port, error);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    TransportEvent e;
    while (link_ && std::chrono::steady_clock::now() < deadline) {
      while (link_->Poll(e))
        if (e.kind == TransportEvent::Kind::Connected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Send(const ClientMessage& m) {
    std::string error;
    auto bytes = Encode(m, error);
    ASSERT_TRUE(bytes) << error;
    SendBytes(*bytes);
  }
  void SendBytes(const Bytes& bytes) {
    link_->Send(bytes, Delivery::Reliable);
    link_->Flush();
  }
  // Sends what waits and reads and forgets what the server sent.
  void Drain() {
    TransportEvent e;
    while (link_->Poll(e)) {
    }
  }

 private:
  std::unique_ptr<UdpClientTransport> link_;
};

// A connection of plain ENet, without the game's packet limit, that sends one packet of the given size.
void SendOversizedPacket(std::uint16_t port, std::size_t bytes) {
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  ENetEvent e;
  bool connected = false;
  for (int i = 0; i < 100 && !connected; ++i)
    connected = enet_host_service(host, &e, 10) > 0 && e.type == ENET_EVENT_TYPE_CONNECT;
  ASSERT_TRUE(connected);
  std::vector<std::uint8_t> data(bytes, 0x08);
  enet_peer_send(peer, 0, enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE));
  for (int i = 0; i < 30; ++i) enet_host_service(host, &e, 5);
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host);
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

Properties Bulk(int n, std::size_t bytes) {
  Properties p;
  for (int i = 0; i < n; ++i) p.Set("k" + std::to_string(i), std::string(bytes, 'x'));
  return p;
}

Bytes Mutated(const ClientMessage& m, std::mt19937& random) {
  std::string error;
  Bytes bytes = *Encode(m, error);
  for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
    bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
  if (random() % 3 == 0) bytes.resize(random() % bytes.size());
  return bytes;
}

TEST(HostilePeer, TheRoomGoesOnForHonestPlayersAndTheServerStaysSmall) {
  game::testing::ServerProcess server;
  ASSERT_TRUE(server.started()) << "BRACKENFALL_BIN_DIR names the folder of brackenfall-server";
  std::uint16_t port = server.port();
  std::string log;
  int callsA = 0, callsB = 0;
  {
    UdpPeer alice, bob, carol;
    ASSERT_TRUE(alice.Connect(port, "alice") && bob.Connect(port, "bob"));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InLobby() && bob.client.InLobby(); }));
    ASSERT_TRUE(alice.client.CreateRoom("arena", {}));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InRoom(); }));
    ASSERT_TRUE(bob.client.JoinRoom("arena"));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return bob.client.InRoom(); }));
    for (auto* p : {&alice, &bob, &carol}) p->client.RegisterSceneView(kMatchView);
    // The honest players trade a call every turn, whatever else happens.
    auto exchange = [&] {
      alice.client.Rpc(kMatchView, "SendChatMessage", Target::AllViaServer, MakeArgs("a" + std::to_string(callsA++), std::string()));
      bob.client.Rpc(kMatchView, "SendChatMessage", Target::AllViaServer, MakeArgs("b" + std::to_string(callsB++), std::string()));
    };
    std::vector<RawUdpPeer*> raw;  // serviced every turn, so their long messages go out whole
    auto turn = [&] {
      exchange();
      for (auto* peer : raw) peer->Drain();
    };
    auto play = [&](int turns) {
      int left = turns;
      RunUntil({&alice, &bob, &carol}, [&] { return --left <= 0; }, turn);
    };

    // The rogue's nickname tries to start a log line of its own; it joins as actor 3.
    auto join = [&](RawUdpPeer& peer, const std::string& nickname) {
      ASSERT_TRUE(peer.Open(port));
      peer.Send(Hello{kProtocolVersion, "eu", "1.0", nickname});
      peer.Send(JoinRoomRequest{"arena", ""});
    };
    RawUdpPeer rogue;
    join(rogue, "rogue\nerror: forged");
    raw.push_back(&rogue);
    play(20);

    // Rights it lacks; alice is the master (actor 1), the rogue actor 3.
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    rogue.Send(SetPropertiesRequest{1, {{"Kills", 99}}, {}, 1});
    rogue.Send(RpcRequest{kMatchView, "GameOverRMM", Target::AllBufferedViaServer, 0, MakeArgs(1.0)});
    rogue.Send(RpcRequest{kMatchView, "DoDamage", Target::All, 0, MakeArgs(100.0f, PlayerId{1})});
    rogue.Send(SetRoomFlagRequest{RoomFlag::Open, false});
    rogue.Send(InstantiateRequest{3001, "Characters/Team1/Soldier", glm::vec3(std::numeric_limits<float>::infinity()), upright, false, false});
    rogue.Send(StreamBatch{{{kMatchView, MakeArgs(1)}}});
    play(20);
    std::string claims = server.Logged();
    for (const char* refusal : {"players write only their own properties", "\"GameOverRMM\" from rogue\\nerror: forged: only the master",
                                "\"DoDamage\" from rogue\\nerror: forged: it names player 1", "a room flag from rogue\\nerror: forged: only the master",
                                "from rogue\\nerror: forged: its position or rotation is not finite", "streams of views 1 from rogue\\nerror: forged"})
      EXPECT_EQ(Occurrences(claims, refusal), 1) << refusal;

    // Bloat: tables, then the room's buffer from several connections at once, each within its budget.
    rogue.Send(SetPropertiesRequest{3, Bulk(60, 4000), {}, 2});
    rogue.Send(SetPropertiesRequest{0, Bulk(60, 4000), {}, 3});
    play(10);
    std::vector<RawUdpPeer> bloaters(6);
    for (auto& bloater : bloaters) {
      join(bloater, "bloater");
      raw.push_back(&bloater);
    }
    play(10);
    Args bulk(32, Value(std::string(3900, 'x')));
    // A scene view keeps one call of each name, so each call has a name of its own.
    for (int call = 0; call < 4; ++call)
      for (std::size_t b = 0; b < bloaters.size(); ++b)
        bloaters[b].Send(RpcRequest{kMatchView, "Bloat" + std::to_string(b) + "." + std::to_string(call), Target::AllBuffered, 0, bulk});
    ASSERT_TRUE(RunUntil({&alice, &bob, &carol}, [&] { return alice.events.Only("rpc 1 Bloat").size() == 24; }, turn));
    raw.resize(1);
    bloaters.clear();
    for (int i = 0; i < 3; ++i) SendOversizedPacket(port, 4 * 1024 * 1024);

    // Random and mutated messages, from connections in the room.
    std::mt19937 random(14);
    const std::vector<ClientMessage> valid = {
        JoinRoomRequest{"arena", ""}, RpcRequest{kMatchView, "SendChatMessage", Target::All, 0, MakeArgs(std::string("hi"), 7)},
        SetPropertiesRequest{0, {{"Kills", 1}}, {}, 4}, StreamBatch{{{kMatchView, MakeArgs(glm::vec3(1.0f), 2.0f)}}},
        InstantiateRequest{3003, "Characters/Team2/Soldier", glm::vec3(1.0f), upright, false, true}};
    for (int connection = 0; connection < 4; ++connection) {
      RawUdpPeer fuzzer;
      join(fuzzer, "fuzzer");
      raw.push_back(&fuzzer);
      for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 30; ++i) {
          Bytes noise(random() % 200);
          for (auto& b : noise) b = static_cast<std::uint8_t>(random());
          fuzzer.SendBytes(noise);
          fuzzer.SendBytes(Mutated(valid[random() % valid.size()], random));
        }
        play(2);
      }
      play(10);
      raw.pop_back();
    }

    // Many connections, opened and dropped, some after a hello.
    for (int i = 0; i < 60; ++i) {
      RawUdpPeer visitor;
      if (!visitor.Open(port)) continue;
      if (i % 2) visitor.Send(Hello{kProtocolVersion, "eu", "v" + std::to_string(i), "visitor"});
      if (i % 10 == 0) play(1);
    }

    // A third player lists, joins and plays.
    ASSERT_TRUE(carol.Connect(port, "carol"));
    ASSERT_TRUE(RunUntil({&alice, &bob, &carol}, [&] {
      for (const auto& room : carol.client.RoomList())
        if (room.name == "arena") return true;
      return false;
    }, exchange));
    ASSERT_TRUE(carol.client.JoinRoom("arena"));
    ASSERT_TRUE(RunUntil({&alice, &bob, &carol}, [&] { return carol.client.InRoom(); }, exchange));
    carol.client.Rpc(kMatchView, "SendChatMessage", Target::AllViaServer, MakeArgs(std::string("carol here"), std::string()));
    ASSERT_TRUE(RunUntil({&alice, &bob, &carol}, [&] {
      return !alice.events.Only("rpc 1 SendChatMessage \"carol here\"").empty();
    }));
    play(20);

    // Every call of the honest players arrived, once and in order.
    for (auto [peer, from, count] : {std::tuple{&alice, "b", &callsB}, std::tuple{&bob, "a", &callsA}}) {
      auto seen = peer->events.Only("rpc 1 SendChatMessage \"" + std::string(from));
      ASSERT_GE(seen.size(), static_cast<std::size_t>(*count - 20));
      std::string sender = from == std::string("a") ? "1" : "2";
      for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], "rpc 1 SendChatMessage \"" + std::string(from) + std::to_string(i) + "\" \"\" from " + sender);
    }
    EXPECT_TRUE(carol.client.InRoom());
    if (kMemoryMeasurable) {
      EXPECT_LT(server.PeakMemoryKb(), 64 * 1024);
    }
  }
  log = server.Stop();

  // The rogue wrote no line of its own.
  EXPECT_THAT(log, HasSubstr("dropped a property write from rogue\\nerror: forged: the table would take"));
  EXPECT_THAT(log, HasSubstr("from bloater: the room keeps no more than"));
  EXPECT_THAT(log, HasSubstr("dropped a malformed message from fuzzer"));
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("error: forged", 0), 0u) << line;
  EXPECT_EQ(Occurrences(log, "over the 400 messages"), 0) << "the honest players and each hostile connection kept to their budgets";
}

}  // namespace
}  // namespace platform::net::testing
