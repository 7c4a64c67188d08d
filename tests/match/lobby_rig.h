#pragma once
// Games in the lobby scene "Main" on one in-process room server: each starts from the lobby's services
// signed in as its player and connects to the region, which opens the lobby. Bare clients stand in for games
// that made rooms of their own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/ConnectMenu.h"
#include "match/LobbyInterface.h"
#include "match/MatchSpot.h"
#include "net/room_server_rig.h"
#include "platform/net/client.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"

namespace game::testing {

class LobbyRig : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  LobbyRig();

  // A game signed in as name, with its stored preferences set by `stored`, in the lobby of "eu".
  platform::TestWorld& InLobby(const std::string& name, int level = 1, const std::function<void()>& stored = {});
  // A room made by a bare client of the game's version, which stays in it.
  platform::net::Client& RawRoom(const std::string& name, platform::net::RoomOptions options);

  void Step(int frames = 1);
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  bool StepUntil(const std::function<bool()>& done, int frames = 600);

  template <class T>
  static T& Local(platform::TestWorld& w, const platform::WorldLocal<T>& local) {
    w.MakeCurrent();
    return local.get();
  }
  static LobbyInterface& Lobby(platform::TestWorld& w) { return *Local(w, LobbyInterface::instance); }
  static ConnectMenu& Menu(platform::TestWorld& w) { return *Local(w, ConnectMenu::instance); }
  static platform::net::Client& C(platform::TestWorld& w);
  static std::string Scene(platform::TestWorld& w) { return w.scenes().activeScene().name(); }
  // What the player reads on the object of that name; "" when it is not on screen.
  static std::string Shown(platform::TestWorld& w, std::string_view object);
  static bool Press(platform::TestWorld& w, std::string_view object);
  static bool Type(platform::TestWorld& w, std::string_view field, std::string_view text);
  static std::string Popup(platform::TestWorld& w);
  // The rows of the room list, in order.
  static std::vector<MatchSpot*> Rows(platform::TestWorld& w);
  static std::vector<std::string> WeaponNames(const std::vector<Weapon>& weapons);

  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
  platform::Log rawLog;
  std::vector<std::unique_ptr<platform::net::Client>> raws;
};

}  // namespace game::testing
