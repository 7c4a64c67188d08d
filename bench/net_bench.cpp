// The room server under a full load, and what one client of a busy room receives.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/net/client.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"

namespace {

using namespace platform::net;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kCharacter = "Characters/Team1/Soldier";

constexpr const char* kBot = "WaveAI/Zombies/Walker";

// A player character's stream as it runs and turns: position, rotation, name, look target, team, four
// animation strings and its spawn protection; and a bot's: position, rotation and its clip.
class PlayerStream : public ClientListener {
 public:
  explicit PlayerStream(std::string name) : name_(std::move(name)) {}
  int character = 0;
  void WriteStream(int view, platform::Args& out) override {
    float t = static_cast<float>(++updates_) * 0.1f + static_cast<float>(view % 97);
    glm::vec3 at(12.5f + 4.0f * std::sin(t * 0.5f), 1.0f, -40.25f + 4.0f * std::cos(t * 0.5f));
    glm::quat facing = glm::angleAxis(t * 0.5f, glm::vec3(0, 1, 0));
    if (view != character) {
      out = platform::MakeArgs(at, facing, std::string("Walk"));
      return;
    }
    out = platform::MakeArgs(at, facing, name_, at + glm::vec3(0.0f, 1.6f, 1.0f), facing, std::string("Survival Man"),
                             std::string("run_rifle"), std::string("aim_rifle"), std::string("M4"), std::string("run"),
                             false);
  }

 private:
  std::string name_;
  int updates_ = 0;
};

struct Player {
  platform::Log log;
  std::unique_ptr<PlayerStream> stream;
  std::unique_ptr<Client> client;
  int view = 0;
};

// Rooms of players on one in-process server, each player with a character streaming at the default rate.
class Match {
 public:
  Match(int rooms, int playersPerRoom, int botsPerRoom = 0)
      : serverTransport_(net_.Listen()), server_(*serverTransport_, serverLog_) {
    serverLog_.SetEcho(false);
    for (int r = 0; r < rooms; ++r)
      for (int p = 0; p < playersPerRoom; ++p) {
        auto& player = players_.emplace_back(std::make_unique<Player>());
        player->log.SetEcho(false);
        player->stream = std::make_unique<PlayerStream>("player " + std::to_string(p));
        player->client = std::make_unique<Client>(player->log, [this] { return net_.Now(); });
        player->client->SetListener(player->stream.get());
        player->client->RegisterNetworkTemplate(kCharacter);
        player->client->RegisterNetworkTemplate(kBot);
        player->client->RegisterSceneView(1);
        player->client->Connect(net_.Connect(), "eu", "1.0");
      }
    Until([&] { return std::all_of(players_.begin(), players_.end(), [](auto& p) { return p->client->InLobby(); }); });
    for (int r = 0; r < rooms; ++r) {
      std::string name = "Room " + std::to_string(r) + ": TDM";
      RoomOptions options;
      options.maxPlayers = playersPerRoom;
      Client& host = *players_[r * playersPerRoom]->client;
      host.CreateRoom(name, options);
      Until([&] { return host.InRoom(); });
      for (int p = 1; p < playersPerRoom; ++p) players_[r * playersPerRoom + p]->client->JoinRoom(name);
    }
    Until([&] { return std::all_of(players_.begin(), players_.end(), [](auto& p) { return p->client->InRoom(); }); });
    for (auto& p : players_) {
      p->view = p->client->Instantiate(kCharacter, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      p->stream->character = p->view;
    }
    // Each room's master runs its bots.
    for (int r = 0; r < rooms; ++r)
      for (int b = 0; b < botsPerRoom; ++b)
        players_[r * playersPerRoom]->client->Instantiate(kBot, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    Frame();
  }

  // One frame: every client, then the server; returns the seconds the server took.
  double Frame(bool everyoneCalls = false) {
    net_.Advance(kFrame);
    for (auto& p : players_) {
      if (everyoneCalls)
        p->client->Rpc(p->view, "SyncWeaponsRPC", Target::Others, platform::MakeArgs(std::string("MachineGun"), 0.1f));
      p->client->Update();
    }
    auto start = std::chrono::steady_clock::now();
    server_.Service();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  const RoomServer& server() const { return server_; }
  Client& client(int i) { return *players_[i]->client; }

 private:
  template <class F>
  void Until(F done) {
    while (!done()) Frame();
  }

  LoopbackNetwork net_;
  platform::Log serverLog_;
  std::unique_ptr<ServerTransport> serverTransport_;
  RoomServer server_;
  std::vector<std::unique_ptr<Player>> players_;
};

// 100 rooms of 10 players, every character streaming at 10 per second and every player sending one call per
// frame; the time is the server's alone.
void BM_ServerRelays100RoomsOf10(benchmark::State& state) {
  Match match(100, 10);
  std::uint64_t relayedBefore = match.server().RelayedCalls();
  double serverSeconds = 0.0;
  for (auto _ : state) {
    double t = match.Frame(true);
    serverSeconds += t;
    state.SetIterationTime(t);
  }
  double relayed = static_cast<double>(match.server().RelayedCalls() - relayedBefore);
  state.counters["calls_relayed_per_s"] = relayed / serverSeconds;
  state.counters["server_load_at_60fps"] = serverSeconds / (state.iterations() * kFrame);
}
BENCHMARK(BM_ServerRelays100RoomsOf10)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The bytes per second one client of a 10-player room receives from its nine running companions and the
// master's running bots (the argument).
void BM_ClientBytesIn10PlayerRoom(benchmark::State& state) {
  Match match(1, 10, static_cast<int>(state.range(0)));
  Client& watcher = match.client(1);
  std::uint64_t before = watcher.BytesReceived();
  std::int64_t frames = 0;
  for (auto _ : state) {
    match.Frame();
    ++frames;
  }
  state.counters["bytes_per_s"] = static_cast<double>(watcher.BytesReceived() - before) / (frames * kFrame);
}
BENCHMARK(BM_ClientBytesIn10PlayerRoom)->Arg(0)->Arg(25)->Iterations(60 * 60);

}  // namespace
