// The baseline: a bare ENet relay that passes every packet a player sends to its room mates, one ENet packet
// per message, with clients that send what the room server's clients send, at the same sizes.

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "load_run.h"
#include "platform/net/protocol.h"

namespace bench {

namespace {

using namespace platform::net;

std::size_t EncodedSize(const ClientMessage& m) {
  std::string error;
  auto bytes = Encode(m, error);
  return bytes ? bytes->size() : 0;
}

// The sizes of the room server's messages for the same call and state update.
std::size_t CallSize() {
  return EncodedSize(RpcRequest{1001, "SyncWeaponsRPC", Target::Others, 0,
                                platform::MakeArgs(0.0, std::string("MachineGun"), 0.1f)});
}

std::size_t StreamSize() {
  // Only the length of this encoding matters: the players send filler bytes of that size, so the
  // values here serve to make each field take its usual room.
  StreamBatch batch;
  batch.updates.push_back({1001, platform::MakeArgs(0.0, glm::vec3(12.5f, 1.0f, -40.25f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                    std::string("player 100"), glm::vec3(13.0f, 1.6f, -39.0f),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), std::string("Survival Man"),
                                                    std::string("run_rifle"), std::string("aim_rifle"),
                                                    std::string("M4"), std::string("run"))});
  return EncodedSize(batch);
}

// Deliveries are never throttled away, as on the room server.
void KeepEverything(ENetPeer* peer) { enet_peer_throttle_configure(peer, 5000, ENET_PEER_PACKET_THROTTLE_SCALE, 0); }

// Runs on its own thread and is the sole user of the host until it returns. The two results are
// stored once, on the first pass that finds measuring cleared after having seen it set, so the
// caller has to leave time for a pass between clearing measuring and setting stop.
void Relay(ENetHost* host, const std::atomic<bool>& stop, const std::atomic<bool>& measuring, std::atomic<double>& cpu,
           std::atomic<std::uint64_t>& datagrams) {
  std::map<int, std::vector<ENetPeer*>> rooms;
  double cpuAtStart = 0;
  std::uint64_t datagramsAtStart = 0;
  bool started = false, finished = false;
  ENetEvent e;
  while (!stop) {
    // The CPU clock is that of the calling thread, so both readings must be taken in this loop and
    // not by the thread that starts the run.
    if (measuring && !started) cpuAtStart = ThreadCpuSeconds(), datagramsAtStart = host->totalReceivedPackets, started = true;
    if (!measuring && started && !finished) {
      cpu = ThreadCpuSeconds() - cpuAtStart;
      datagrams = host->totalReceivedPackets - datagramsAtStart;
      finished = true;
    }
    // A bounded pass, as the room server reads: one read from the socket, then what it brought.
    for (int got = enet_host_service(host, &e, 1); got > 0; got = enet_host_check_events(host, &e)) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        KeepEverything(e.peer);
        e.peer->data = nullptr;
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        if (!e.peer->data) {
          // The first packet names the room.
          int room = 0;
          std::memcpy(&room, e.packet->data, sizeof room);
          // A map leaves its elements in place when others are added, so the pointer kept in the
          // peer stays good as more rooms appear. A null pointer there marks a peer whose room is
          // not yet known.
          rooms[room].push_back(e.peer);
          e.peer->data = &rooms[room];
        } else {
          auto& mates = *static_cast<std::vector<ENetPeer*>*>(e.peer->data);
          // One packet serves all the mates, since ENet counts a reference for each send it
          // queues. Only the reliable flag is carried over from the received packet.
          ENetPacket* copy = enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags & ENET_PACKET_FLAG_RELIABLE);
          for (ENetPeer* mate : mates)
            if (mate != e.peer) enet_peer_send(mate, e.channelID, copy);
          // With no send queued, as when the sender is alone in its room, ENet holds no reference
          // and would not free the packet itself.
          if (copy->referenceCount == 0) enet_packet_destroy(copy);
        }
        enet_packet_destroy(e.packet);
      }
    }
  }
}

struct RawPlayer {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false, dropped = false;
};

}  // namespace

LoadResult RunBareRelayLoad(const LoadSettings& settings) {
  LoadResult result;
  enet_initialize();
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  // Port 0 lets the system pick a free port, which is read back below for the players to connect
  // to.
  address.port = 0;
  ENetHost* server = enet_host_create(&address, 4095, 2, 0, 0);
  if (!server) return result;
  ENetAddress bound{};
  enet_socket_get_address(server->socket, &bound);
  enet_socket_set_option(server->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
  enet_socket_set_option(server->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);

  std::atomic<bool> stop{false}, measuring{false};
  std::atomic<double> serverCpu{0.0};
  std::atomic<std::uint64_t> datagrams{0};
  std::thread relay([&] { Relay(server, stop, measuring, serverCpu, datagrams); });

  const std::size_t callSize = CallSize(), streamSize = StreamSize();
  const int rooms = settings.clients / settings.roomSize;
  // One driving thread for eight rooms, within limits: 400 clients in rooms of ten make 40 rooms
  // and 5 threads, while 100 clients still get 1.
  const int threads = std::clamp(rooms / 8, 1, 12);
  // Each thread writes only to its own log, so the logs need no lock; they are read after the
  // threads are joined.
  std::vector<LatencyLog> logs(threads);
  std::atomic<int> ready{0}, dropped{0};
  double start = WallSeconds();

  auto drive = [&](int thread) {
    std::vector<RawPlayer> players;
    // Splits the rooms into adjoining ranges without cutting one in two. With 100 rooms and 12
    // threads, thread 1 drives rooms 8 to 15 and thread 2 rooms 16 to 24.
    int firstRoom = rooms * thread / threads, endRoom = rooms * (thread + 1) / threads;
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = bound.port;
    for (int i = firstRoom * settings.roomSize; i < endRoom * settings.roomSize; ++i) {
      RawPlayer& p = players.emplace_back();
      p.host = enet_host_create(nullptr, 1, 2, 0, 0);
      p.peer = enet_host_connect(p.host, &to, 2, 0);
    }
    LatencyLog& log = logs[thread];
    auto pump = [&](RawPlayer& p, int room) {
      ENetEvent e;
      while (enet_host_service(p.host, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
          p.connected = true;
          KeepEverything(p.peer);
          enet_peer_send(p.peer, 0, enet_packet_create(&room, sizeof room, ENET_PACKET_FLAG_RELIABLE));
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
          double sentAt = 0;
          // Receipts count by when they arrive and sends by when they leave, so a message in
          // flight at either edge of the measured time is counted on one side only.
          if (measuring && e.packet->dataLength >= sizeof sentAt) {
            std::memcpy(&sentAt, e.packet->data, sizeof sentAt);
            log.Note(WallSeconds() - sentAt);
          }
          enet_packet_destroy(e.packet);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
          p.dropped = true;
        }
      }
    };
    auto send = [&](RawPlayer& p, std::size_t size) {
      std::vector<std::uint8_t> bytes(size, 0x55);
      double now = WallSeconds();
      // The send time travels in the first bytes, where the receiving player's pump reads it back;
      // all players share one steady clock, so the difference is the latency.
      std::memcpy(bytes.data(), &now, sizeof now);
      enet_peer_send(p.peer, 1, enet_packet_create(bytes.data(), bytes.size(), 0));
      if (measuring) ++log.sent;
    };
    while (WallSeconds() - start < 60 &&
           !std::all_of(players.begin(), players.end(), [](const RawPlayer& p) { return p.connected; })) {
      for (std::size_t i = 0; i < players.size(); ++i) pump(players[i], firstRoom + static_cast<int>(i) / settings.roomSize);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ++ready;
    double frame = 1.0 / settings.frameRate;
    // At 60 frames and 10 updates a second this is 6. Adding the player's index below spreads the
    // updates out: player 0 sends on frames 0 and 6, player 1 on 5 and 11.
    int framesPerStream = static_cast<int>(settings.frameRate / settings.streamRate);
    double next = WallSeconds();
    for (int f = 0; !stop; ++f) {
      for (std::size_t i = 0; i < players.size(); ++i) {
        RawPlayer& p = players[i];
        pump(p, 0);
        send(p, callSize);
        if ((f + static_cast<int>(i)) % framesPerStream == 0) send(p, streamSize);
        // Without the flush, the queued messages would wait for the next frame's pump, adding a
        // frame to the measured latency.
        enet_host_flush(p.host);
      }
      // Advancing a fixed schedule keeps sleep overruns from adding up. A thread that falls behind
      // starts again from now instead of sending a burst to catch up.
      next += frame;
      double wait = next - WallSeconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      else next = WallSeconds();
    }
    for (auto& p : players) {
      dropped += p.dropped ? 1 : 0;
      enet_host_destroy(p.host);
    }
  };

  std::vector<std::thread> drivers;
  for (int t = 0; t < threads; ++t) drivers.emplace_back(drive, t);
  while (ready < threads) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  result.setupSeconds = WallSeconds() - start;
  result.playersInRooms = settings.clients;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  measuring = true;
  double measureStart = WallSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
  measuring = false;
  double measured = WallSeconds() - measureStart;
  // Gives the relay time to notice the end of measuring and store its figures; stopping at once
  // could leave them at zero.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop = true;
  for (auto& d : drivers) d.join();
  relay.join();
  // The host may go only after the relay thread, which uses it, has been joined.
  enet_host_destroy(server);
  Summarise(logs, settings, measured, result);
  result.serverCpu = serverCpu / measured;
  result.datagramsPerClientPerSecond = static_cast<double>(datagrams) / settings.clients / measured;
  result.clientsDropped = dropped;
  return result;
}

}  // namespace bench
