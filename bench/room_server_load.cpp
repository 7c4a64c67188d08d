// The room server over ENet under load: platform clients in rooms of ten, the server on its own thread.

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "load_run.h"
#include "platform/net/client.h"
#include "platform/net/room_server.h"
#include "platform/net/udp_transport.h"

namespace bench {

namespace {

using namespace platform::net;

constexpr const char* kCharacter = "Characters/Team1/Soldier";

// One player: a character that streams the values a player character streams, stamped with the send time.
class LoadPlayer : public ClientListener {
 public:
  // The client is given this object's address as its listener, so a player must not move after
  // construction. The client also takes WallSeconds as its clock.
  LoadPlayer(int index, LatencyLog& log) : client_(log_, WallSeconds), latency_(log), name_("player " + std::to_string(index)) {
    log_.SetEcho(false);
    client_.SetListener(this);
    client_.SetNickName(name_);
    client_.RegisterNetworkTemplate(kCharacter);
  }

  Client& client() { return client_; }
  // A plain bool, because the driver thread that updates this player refreshes it from the run's
  // atomic flag once a frame.
  bool measuring = false;
  bool dropped = false;
  // Zero until the character is instantiated; the driver lets only players with a nonzero view
  // shoot.
  int view = 0;

  void OnRpc(int, const std::string&, const platform::Args& args, const MessageInfo&) override { Note(args); }
  void OnStream(int, const platform::Args& values, const MessageInfo&) override { Note(values); }
  void OnDisconnected(const std::string&) override { dropped = true; }
  // The send time goes first because Note reads it from there on the receiving side. The other
  // values stay constant, so the payload keeps its shape from one update to the next.
  void WriteStream(int, platform::Args& out) override {
    out = platform::MakeArgs(WallSeconds(), glm::vec3(12.5f, 1.0f, -40.25f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), name_,
                             glm::vec3(13.0f, 1.6f, -39.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                             std::string("Survival Man"), std::string("run_rifle"), std::string("aim_rifle"),
                             std::string("M4"), std::string("run"));
    if (measuring) ++latency_.sent;
  }
  // Counts one send however many others in the room receive it; the stamp comes first here too.
  void Shoot() {
    client_.Rpc(view, "SyncWeaponsRPC", Target::Others, platform::MakeArgs(WallSeconds(), std::string("MachineGun"), 0.1f),
                Delivery::Unreliable);
    if (measuring) ++latency_.sent;
  }

 private:
  // Sender and receiver run in one process on the same clock, so the difference is the delay from
  // writing the message to handling it. Messages that do not begin with a double are ignored, as
  // are those that arrive while this player is not measuring.
  void Note(const platform::Args& values) {
    if (!measuring || values.empty()) return;
    if (auto* sentAt = std::get_if<double>(&values[0])) latency_.Note(WallSeconds() - *sentAt);
  }

  // Declared before client_, which is constructed with it and must be destroyed first.
  platform::Log log_;
  Client client_;
  LatencyLog& latency_;
  std::string name_;
};

}  // namespace

// Runs the server on one thread and the players on several driver threads, while the calling
// thread times the phases: seating, one second of warm-up, the measured window, then shutdown. If
// the socket cannot be opened, the default result comes back.
LoadResult RunRoomServerLoad(const LoadSettings& settings) {
  LoadResult result;
  std::string error;
  // Port 0 lets the system choose a free port, which is read back for the clients.
  auto transport = UdpServerTransport::Listen("127.0.0.1", 0, error);
  if (!transport) return result;
  std::uint16_t port = transport->Port();
  platform::Log serverLog;
  serverLog.SetEcho(false);
  // Every player of the run comes from this machine.
  RoomServerOptions options;
  options.maxPeersPerAddress = settings.clients;
  options.maxRoomsPerAddress = settings.clients;
  RoomServer server(*transport, serverLog, options);

  std::atomic<bool> stop{false}, measuring{false};
  std::atomic<double> serverCpu{0.0};
  std::atomic<std::uint64_t> datagrams{0};
  // CPU time and datagram counts are sampled on the relay thread itself, at the edges of the
  // measured window. The started and finished flags make each sample happen once.
  std::thread relay([&] {
    pthread_setname_np(pthread_self(), "relay");
    double cpuAtStart = 0;
    std::uint64_t datagramsAtStart = 0;
    bool started = false, finished = false;
    while (!stop) {
      if (measuring && !started) cpuAtStart = ThreadCpuSeconds(), datagramsAtStart = transport->DatagramsReceived(), started = true;
      // This has to be seen before stop ends the loop, or both totals stay at zero. The 200 ms
      // pause before stop is set leaves time for it.
      if (!measuring && started && !finished) {
        serverCpu = ThreadCpuSeconds() - cpuAtStart;
        datagrams = transport->DatagramsReceived() - datagramsAtStart;
        finished = true;
      }
      transport->Wait(1);
      server.Service();
    }
  });

  // Only whole rooms are run: 105 clients in rooms of ten make 10 rooms and 100 players.
  const int rooms = settings.clients / settings.roomSize;
  // One driver per eight rooms, within 1 to 12: 10 rooms get 1 thread, 50 get 6 and 100 get 12.
  const int threads = std::clamp(rooms / 8, 1, 12);
  // One log per driver thread, so noting a latency needs no lock; they are combined only after the
  // drivers have joined.
  std::vector<LatencyLog> logs(threads);
  std::atomic<int> inRooms{0}, ready{0}, dropped{0};
  double start = WallSeconds();
  std::atomic<double> setupDone{0.0};

  auto drive = [&](int thread) {
    std::vector<std::unique_ptr<LoadPlayer>> players;
    // Splits the rooms without gaps or overlap: 50 rooms on 6 threads give 0 to 7, 8 to 15, 16 to
    // 24 and so on. A room never spans threads, so a joiner can query its host's client directly.
    int firstRoom = rooms * thread / threads, endRoom = rooms * (thread + 1) / threads;
    for (int i = firstRoom * settings.roomSize; i < endRoom * settings.roomSize; ++i) {
      // Held by pointer so that growth of the vector does not move a player its client already
      // points to.
      auto& p = players.emplace_back(std::make_unique<LoadPlayer>(i, logs[thread]));
      std::string err;
      p->client().Connect(UdpClientTransport::Connect("127.0.0.1", port, err), "eu", "1.0");
    }
    auto updateAll = [&] {
      for (auto& p : players) p->client().Update();
    };
    // Each room's first player creates it, the others join it by name once it is there.
    int mine = static_cast<int>(players.size());
    int seated = 0;
    // Seating is given up 60 seconds after the common start, so a run that cannot fill its rooms
    // still goes on with those seated.
    while (seated < mine && WallSeconds() - start < 60 && !stop) {
      for (int i = 0; i < mine; ++i) {
        Client& c = players[i]->client();
        // Only a ready client waiting in the lobby gets a request; the rest are looked at again on
        // the next pass, which also retries a create or join that left its client there.
        if (!c.InLobby() || c.InRoom() || !c.IsConnectedAndReady()) continue;
        int room = firstRoom + i / settings.roomSize;
        std::string name = "Room " + std::to_string(room) + ": TDM";
        if (i % settings.roomSize == 0) {
          RoomOptions options;
          options.maxPlayers = settings.roomSize;
          c.CreateRoom(name, options);
        } else if (players[i - i % settings.roomSize]->client().InRoom()) {
          c.JoinRoom(name);
        }
      }
      updateAll();
      seated = static_cast<int>(std::count_if(players.begin(), players.end(), [](auto& p) { return p->client().InRoom(); }));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Added before ready goes up, so the total is complete once the main thread sees all drivers
    // ready.
    inRooms += seated;
    if (++ready == threads) setupDone = WallSeconds();
    while (ready < threads) updateAll(), std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Characters appear only after all drivers have finished seating. A player without a room
    // keeps view 0 and sends no calls, but is still updated.
    for (auto& p : players)
      if (p->client().InRoom()) p->view = p->client().Instantiate(kCharacter, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    double frame = 1.0 / settings.frameRate;
    double next = WallSeconds();
    while (!stop) {
      for (auto& p : players) {
        p->measuring = measuring;
        if (p->view) p->Shoot();
        p->client().Update();
      }
      // The deadline moves by a whole frame, so a slightly long sleep is made up in the next one.
      // At 60 frames a second, 5 ms of work leaves about 11.7 ms to sleep. A driver that falls
      // behind restarts from now instead of sending a burst.
      next += frame;
      double wait = next - WallSeconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      else next = WallSeconds();
    }
    for (auto& p : players) dropped += p->dropped ? 1 : 0;
  };

  std::vector<std::thread> drivers;
  for (int t = 0; t < threads; ++t) drivers.emplace_back(drive, t);
  while (ready < threads) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  result.setupSeconds = setupDone - start;
  result.playersInRooms = inRooms;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  measuring = true;
  double measureStart = WallSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
  measuring = false;
  // The window as it really was, since a sleep can overrun; the rates below divide by it.
  double measured = WallSeconds() - measureStart;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // what is still on its way
  stop = true;
  // Both joins come before the logs and totals are read, so no thread is still writing to them.
  for (auto& d : drivers) d.join();
  relay.join();
  Summarise(logs, settings, measured, result);
  // CPU seconds per second of wall time: 2.5 s used in a 5 s window gives 0.5, half of one core.
  result.serverCpu = serverCpu / measured;
  result.datagramsPerClientPerSecond = static_cast<double>(datagrams) / settings.clients / measured;
  result.clientsDropped = dropped;
  return result;
}

}  // namespace bench
