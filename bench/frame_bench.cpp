// A client's frame on the shipped maps, headless: the host of a 10-player room with 25 bots on Outpost, and an
// offline match on SpEmpire with a hundred or two hundred enemies chasing the player. The time is the CPU time
// of the measured world's own step.

#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "account/Authentication.h"
#include "ai/AI.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/navigation/navigation_world.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/test_world.h"
#include "singleplayer/AiSpawner.h"

namespace {

using platform::TestWorld;
using platform::vec3;

constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The settings and account a player's game carries from its menus into a map.
void AddMenusState(TestWorld& world) {
  world.MakeCurrent();
  world.CreateObject("ConnectMenu").AddComponent<game::ConnectMenu>();
  auto& account = world.CreateObject("Authentication").AddComponent<game::Authentication>();
  world.StepFrames(1);
  if (!account.MyAccount) account.MyAccount.emplace();
}

// Client worlds of one room on an in-process room server, each in the map with a character of its team; the
// first, the master, keeps that many bots running.
class Room {
 public:
  Room(const std::string& mode, const std::string& scene, int players, int bots)
      : serverTransport_(net_.Listen()) {
    serverLog_.SetEcho(false);
    server_ = std::make_unique<platform::net::RoomServer>(*serverTransport_, serverLog_, game::protocol::RoomServerChecks());
    for (int i = 0; i < players; ++i) Join("player" + std::to_string(i), mode, scene, bots);
    for (int i = 0; i < players; ++i) {
      teams_.push_back(i % 2 ? game::protocol::kTeam2Name : game::protocol::kTeam1Name);
      worlds_[static_cast<size_t>(i)]->MakeCurrent();
      game::RoomMultiplayerMenu::instance.get()->SpawnPlayer(teams_.back());
      Step(10);
    }
  }

  TestWorld& host() { return *worlds_.front(); }

  // One frame of everybody; the host's step CPU seconds.
  double Step(int frames = 1) {
    double hostSeconds = 0;
    for (int f = 0; f < frames; ++f) {
      net_.Advance(kFrame);
      server_->Service();
      for (auto& w : worlds_) {
        double start = ThreadCpuSeconds();
        w->Step(kFrame);
        if (w.get() == worlds_.front().get()) hostSeconds += ThreadCpuSeconds() - start;
      }
      RespawnTheDead();
    }
    return hostSeconds;
  }

 private:
  void Join(const std::string& nickname, const std::string& mode, const std::string& scene, int bots) {
    auto& world = *worlds_.emplace_back(std::make_unique<TestWorld>());
    auto& network = platform::net::Network::Of(world);
    network.SetConnector([this](const std::string&) { return net_.Connect(); });
    network.client().SetNickName(nickname);
    network.ConnectToRegion("eu", "1.0");
    StepUntil([&] { return network.client().InLobby(); });
    platform::net::RoomOptions options;
    options.customProperties.Set(game::protocol::room::GameMode, mode);
    bool asked = worlds_.size() == 1 ? network.client().CreateRoom("room", options) : network.client().JoinRoom("room");
    if (!asked || !StepUntil([&] { return network.client().InRoom(); })) {
      for (auto& w : worlds_) for (auto& l : w->log().lines()) fprintf(stderr, "%s\n", l.text.c_str());
      std::abort();
    }
    world.MakeCurrent();
    if (!world.Load(scene)) std::abort();
    Step(2);
    // The menus' settings arrive after the map, which then takes no loadout or bot count from them.
    AddMenusState(world);
    if (worlds_.size() == 1) game::ConnectMenu::instance.get()->maxAi = bots;
  }

  // A player the bots killed spawns again at once, so the room keeps its ten characters.
  void RespawnTheDead() {
    for (size_t i = 0; i < teams_.size(); ++i) {
      worlds_[i]->MakeCurrent();
      auto menu = game::RoomMultiplayerMenu::instance.get();
      if (menu && !menu->Player()) menu->SpawnPlayer(teams_[i]);
    }
  }

  template <class F>
  bool StepUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i) Step();
    return done();
  }

  platform::net::LoopbackNetwork net_;
  platform::Log serverLog_;
  std::unique_ptr<platform::net::ServerTransport> serverTransport_;
  std::unique_ptr<platform::net::RoomServer> server_;
  std::vector<std::unique_ptr<TestWorld>> worlds_;
  std::vector<std::string> teams_;  // each player's team, by world
};

// Ten players in a team match on Outpost; the host, the master, runs the bots (the argument).
void BM_HostFrame10PlayerRoom(benchmark::State& state) {
  Room room(game::protocol::mode::TDM, "scenes/Outpost", 10, static_cast<int>(state.range(0)));
  room.Step(60 * 5);  // every bot spawned and under way
  for (auto _ : state) state.SetIterationTime(room.Step());
  room.host().MakeCurrent();
  state.counters["bots"] = static_cast<double>(room.host().FindObjectsOfType<game::MultiplayerAi>().size());
  state.counters["players"] = static_cast<double>(room.host().FindObjectsOfType<game::PlayerNetworkController>().size());
}
BENCHMARK(BM_HostFrame10PlayerRoom)->Arg(25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// An offline match on SpEmpire with that many zombies placed around the spawn points, all after the player.
void BM_OfflineFrameEnemies(benchmark::State& state) {
  TestWorld world;
  AddMenusState(world);
  auto& settings = *game::ConnectMenu::instance.get();
  settings.gameMode = "SpFind Object";
  settings.objectsToFind = 3;
  settings.enemyType = "Zombies";
  settings.aiFolders = "Zombies";
  settings.maxAi = 0;  // the spawner adds none of its own
  if (!world.Load("scenes/SpEmpire")) std::abort();
  world.StepFrames(2);
  auto player = world.FindWithTag("Player");
  auto tpl = world.resources().Load<platform::Template>("WaveAI/Zombies/Walker");
  if (!player || !tpl) std::abort();
  auto& nav = world.system<platform::NavigationWorld>();
  const auto& points = game::AiSpawner::Instance()->waveSpawnPoints;
  const int enemies = static_cast<int>(state.range(0));
  for (int i = 0; i < enemies; ++i) {
    vec3 around = points.empty() ? player->transform().position() : points[static_cast<size_t>(i) % points.size()]->position();
    vec3 at = around + vec3(static_cast<float>(i % 7) - 3, 0, static_cast<float>(i / 7 % 7) - 3);
    auto& enemy = world.Instantiate(*tpl, nav.SamplePosition(at, 5).value_or(around), platform::kIdentity);
    enemy.GetComponent<game::AI>()->AggroRadius = 10000;
  }
  world.StepSeconds(2);
  for (auto _ : state) {
    double start = ThreadCpuSeconds();
    world.Step(kFrame);
    state.SetIterationTime(ThreadCpuSeconds() - start);
  }
}
BENCHMARK(BM_OfflineFrameEnemies)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
