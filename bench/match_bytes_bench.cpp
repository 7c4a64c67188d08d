// What one client receives in a real match: ten game worlds in a team match with 25 bots on Outpost, on one
// in-process room server, each player running, turning and firing as a player does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/net/wire.h"
#include "platform/test_world.h"

namespace {

using namespace platform::net;
using game::ConnectMenu;
using game::RoomMultiplayerMenu;

constexpr float kFrame = 1.0f / 60.0f;

// Counts what reaches one client by what it carries: streams by the kind of view, everything else by message.
class CountingTransport : public ClientTransport {
 public:
  CountingTransport(std::unique_ptr<ClientTransport> inner, const Client*& client)
      : inner_(std::move(inner)), client_(client) {}

  bool Poll(TransportEvent& event) override {
    if (!inner_->Poll(event)) return false;
    if (event.kind == TransportEvent::Kind::Received && counting) Count(event.data);
    return true;
  }
  void Send(std::span<const std::uint8_t> data, Delivery delivery) override { inner_->Send(data, delivery); }
  void Disconnect() override { inner_->Disconnect(); }
  void Flush() override { inner_->Flush(); }

  bool counting = false;
  std::map<std::string, double> bytes;

 private:
  void Count(const std::vector<std::uint8_t>& data) {
    std::string error;
    auto message = DecodeServerMessage(data, error);
    if (!message) return void(bytes["undecodable"] += static_cast<double>(data.size()));
    auto* streams = std::get_if<StreamEvent>(&*message);
    if (!streams) return void(bytes[std::holds_alternative<RpcEvent>(*message) ? "calls" : "other messages"] += static_cast<double>(data.size()));
    double rest = static_cast<double>(data.size());
    for (const auto& update : streams->updates) {
      Writer w;
      StreamUpdate::Fields(w, update);
      double size = static_cast<double>(w.Take().size());
      bytes["streams " + Kind(update.view)] += size;
      rest -= size;
    }
    bytes["stream headers"] += rest;
  }

  std::string Kind(int view) const {
    const NetObject* o = client_ ? client_->FindView(view) : nullptr;
    if (!o || o->templateName.empty()) return "of scene views";
    return "of " + o->templateName.substr(0, o->templateName.find('/'));
  }

  std::unique_ptr<ClientTransport> inner_;
  const Client*& client_;
};

class Match {
 public:
  static constexpr int kPlayers = 10;

  Match() : serverTransport_(net_.Listen()) {
    serverLog_.SetEcho(false);
    server_ = std::make_unique<RoomServer>(*serverTransport_, serverLog_, game::protocol::RoomServerChecks());
    for (int i = 0; i < kPlayers; ++i) Join(i);
    for (int i = 0; i < kPlayers; ++i) {
      Menu(i).SpawnPlayer(i % 2 ? game::protocol::kTeam2Name : game::protocol::kTeam1Name);
    }
    playing_ = true;
  }

  // One frame of the server and every game, each player playing its script.
  void Frame() {
    ++frame_;
    net_.Advance(kFrame);
    server_->Service();
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
      if (playing_) Play(static_cast<int>(i));
      worlds_[i]->Step(kFrame);
    }
  }

  CountingTransport& watcher() { return *watcher_; }
  Client& client(int i) { return Network::Of(*worlds_[i]).client(); }

 private:
  RoomMultiplayerMenu& Menu(int i) {
    worlds_[i]->MakeCurrent();
    return *RoomMultiplayerMenu::instance.get();
  }

  // Aborts the run, with the world's error lines, when the match never gets there.
  void Until(const std::function<bool()>& done, platform::TestWorld& w, const char* what) {
    for (int f = 0; f < 60 * 30 && !done(); ++f) Frame();
    if (done()) return;
    std::fprintf(stderr, "the match never got %s in %s:\n", what, w.scenes().activeScene().name().c_str());
    for (const auto& line : w.log().lines())
      if (line.error) std::fprintf(stderr, "  %s\n", line.text.c_str());
    std::abort();
  }

  void Join(int i) {
    auto& w = *worlds_.emplace_back(std::make_unique<platform::TestWorld>());
    w.MakeCurrent();
    Network::Of(w).SetConnector([this, i](const std::string&) -> std::unique_ptr<ClientTransport> {
      if (i != 1) return net_.Connect();
      auto counting = std::make_unique<CountingTransport>(net_.Connect(), watched_);
      watcher_ = counting.get();
      return counting;
    });
    w.Load("tests/match/lobby");
    game::Account account;
    account.username = "player " + std::to_string(i);
    game::Authentication::instance.get()->MyAccount = account;
    w.Step(kFrame);
    Network::Of(w).ConnectToRegion("eu", ConnectMenu::instance.get()->GameVersion);
    Until([&] { return client(i).InLobby(); }, w, "to the lobby");
    w.MakeCurrent();
    ConnectMenu& menu = *ConnectMenu::instance.get();
    if (i == 0) {
      menu.gameMode = game::protocol::mode::TDM;
      menu.maxAi = 25;
      menu.maxPlayers = 4;  // ten players
      menu.newRoomName = "Match";
      menu.CreateRoom();
    } else {
      menu.CheckPlayerNameAndRoom();
      client(i).JoinRoom(std::string("Match: ") + game::protocol::mode::TDM);
    }
    Until([&] { return w.scenes().activeScene().name() == "Outpost"; }, w, "to Outpost");
    if (i == 1) watched_ = &client(1);
  }

  // Runs all the time, turning one way and the other, with a burst of fire every three seconds; a player
  // whose character died takes the next one when the countdown ends.
  void Play(int i) {
    auto& w = *worlds_[i];
    auto& input = w.input();
    input.Hold("W");
    input.Hold("LeftShift");
    float t = static_cast<float>(frame_) * kFrame + static_cast<float>(i);
    input.MoveMouse(6.0f * std::sin(t * 0.7f), 0.0f);
    input.SetMouseButton(0, std::fmod(t, 3.0f) < 1.0f);
    if (!Menu(i).Player() && ++dead_[i] > 60 * 6) {
      dead_[i] = 0;
      Menu(i).SpawnPlayer(i % 2 ? game::protocol::kTeam2Name : game::protocol::kTeam1Name);
    }
  }

  LoopbackNetwork net_;
  platform::Log serverLog_;
  std::unique_ptr<ServerTransport> serverTransport_;
  std::unique_ptr<RoomServer> server_;
  std::vector<std::unique_ptr<platform::TestWorld>> worlds_;
  std::map<int, int> dead_;
  const Client* watched_ = nullptr;
  CountingTransport* watcher_ = nullptr;
  std::int64_t frame_ = 0;
  bool playing_ = false;
};

// The bytes per second (before headers) that one player's client receives in a 10-player team match on
// Outpost with 25 bots, over fifteen seconds after the first ten, and what carries them.
void BM_ClientBytesInRealMatch(benchmark::State& state) {
  Match match;
  for (int f = 0; f < 60 * 10; ++f) match.Frame();
  CountingTransport& watcher = match.watcher();
  std::uint64_t before = match.client(1).BytesReceived();
  watcher.counting = true;
  std::int64_t frames = 0;
  for (auto _ : state) {
    match.Frame();
    ++frames;
  }
  double seconds = static_cast<double>(frames) * kFrame;
  state.counters["bytes_per_s"] = static_cast<double>(match.client(1).BytesReceived() - before) / seconds;
  for (const auto& [kind, bytes] : watcher.bytes) state.counters[kind] = bytes / seconds;
}
BENCHMARK(BM_ClientBytesInRealMatch)->Iterations(60 * 15)->Unit(benchmark::kMillisecond);

}  // namespace
