#pragma once
// Client worlds in one room on an in-process room server: each joins, loads the map scene and then takes its
// team, as a player's client does, and all are stepped frame by frame together.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"

namespace game::testing {

class MatchRoom {
 public:
  explicit MatchRoom(std::string mode) : mode_(std::move(mode)), serverTransport_(net_.Listen()) {
    serverLog_.SetEcho(false);
    server_ = std::make_unique<platform::net::RoomServer>(*serverTransport_, serverLog_, protocol::RoomServerChecks());
  }

  // The first to join creates the room. The map's object named like the player becomes its character.
  platform::TestWorld& Join(const std::string& nickname, const std::string& team, const std::string& scene) {
    auto& world = *worlds_.emplace_back(std::make_unique<platform::TestWorld>());
    auto& network = platform::net::Network::Of(world);
    network.SetConnector([this](const std::string&) { return net_.Connect(); });
    network.client().SetNickName(nickname);
    network.ConnectToRegion("eu", "1.0");
    StepUntil([&] { return network.client().InLobby(); });
    platform::net::RoomOptions options;
    options.customProperties.Set(protocol::room::GameMode, mode_);
    bool asked = worlds_.size() == 1 ? network.client().CreateRoom("room", options) : network.client().JoinRoom("room");
    if (!asked || !StepUntil([&] { return network.client().InRoom(); })) std::abort();
    world.MakeCurrent();
    if (!world.Load(scene)) std::abort();
    // The map's match manager makes every newcomer a spectator; the team comes after.
    network.client().SetLocalPlayerProperties({{protocol::player::TeamName, team}});
    if (auto manager = RoomMultiplayerMenu::instance.get()) manager->Player(world.Find(nickname));
    Step(2);
    return world;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      net_.Advance(1.0 / 60.0);
      server_->Service();
      for (auto& w : worlds_) w->Step(1.0f / 60.0f);
    }
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }
  // Lets every message in flight arrive.
  void Settle() { Step(6); }

  const std::vector<std::unique_ptr<platform::TestWorld>>& worlds() const { return worlds_; }
  const platform::Log& serverLog() const { return serverLog_; }

 private:
  std::string mode_;
  platform::net::LoopbackNetwork net_;
  platform::Log serverLog_;
  std::unique_ptr<platform::net::ServerTransport> serverTransport_;
  std::unique_ptr<platform::net::RoomServer> server_;
  std::vector<std::unique_ptr<platform::TestWorld>> worlds_;
};

}  // namespace game::testing
