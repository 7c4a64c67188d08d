#pragma once
// Client worlds of one room on an in-process room server. Each game starts at a test lobby signed in under
// its player's name, makes or joins the room through its match settings and plays the online test map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Account.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/room_server_rig.h"
#include "platform/net/client.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"
#include "player/PlayerDamage.h"

namespace game::testing {

// Writes down the messages the kill feed is sent on the match manager's object.
class KillFeedSpy : public platform::Behaviour {
 public:
  std::vector<std::string> seen;
  static void Describe(platform::TypeInfo<KillFeedSpy>& t);
  void PlayerJoinedTeam(std::string team) { seen.push_back("joined " + team); }
  void PlayerFellDown(std::string name) { seen.push_back(name + " fell down"); }
  void AddKillNotification(std::string victim) { seen.push_back("killed " + victim); }
  void PlayedDiedByAi(std::string name) { seen.push_back(name + " died by a bot"); }
};

class OnlineMatch : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:

  // A game signed in as name and connected to the region's lobby.
  platform::TestWorld& Connect(const std::string& name);
  // The first game makes the room for mode and every later one joins it; each returns once its map runs.
  platform::TestWorld& Enter(const std::string& name, const std::string& mode = "TDM");
  // Enters and spawns the player for team 1 or 2.
  platform::TestWorld& Play(const std::string& name, int team, const std::string& mode = "TDM");

  // The killer's own bullet striking the victim's copy on the killer's client, hard enough to kill.
  void Kill(platform::TestWorld& killer, const std::string& victim);

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  bool StepUntil(const std::function<bool()>& done, int frames = 600);

  // A per-world static as the given world holds it; that world becomes the current one.
  template <class T>
  static T& Local(platform::TestWorld& w, const platform::WorldLocal<T>& local) {
    w.MakeCurrent();
    return local.get();
  }
  static RoomMultiplayerMenu& Manager(platform::TestWorld& w) { return *Local(w, RoomMultiplayerMenu::instance); }
  static platform::net::Client& C(platform::TestWorld& w);
  static std::string TeamName(int team);
  // A property of the player named name as w sees it.
  static platform::Value PlayerProperty(platform::TestWorld& w, const std::string& name, const char* key);
  static platform::Value RoomProperty(platform::TestWorld& w, const char* key);
  // w's copy of the character of the player named owner; none while it has none.
  static platform::GameObject* CharacterOf(platform::TestWorld& w, const std::string& owner);
  static PlayerDamage& Health(platform::TestWorld& w, const std::string& owner);
  // The players' characters, one entry per copy, in w.
  static int CharacterCount(platform::TestWorld& w);
  // The kill feed's messages in w.
  static KillFeedSpy& Feed(platform::TestWorld& w);
  // The kill feed's lines in w as a reader sees them, oldest first.
  static std::vector<std::string> FeedLines(platform::TestWorld& w);
  // Presses the shown button named so in w.
  static bool Press(platform::TestWorld& w, const std::string& button);
  static Account& AccountOf(platform::TestWorld& w);
  // The network view that w's match manager shares with the kill feed.
  static platform::net::NetworkView& MatchView(platform::TestWorld& w);
  // The names of the sounds that started in w, in order.
  static std::vector<std::string> Sounds(platform::TestWorld& w);

  // Changes the first game's match settings before it makes the room.
  std::function<void(ConnectMenu&)> configureRoom;
  // Runs after every frame that Step plays on the server and the clients.
  std::function<void()> afterEachFrame;

  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
  std::string roomName;
  std::string mapName;  // the scene of the room's map
};

}  // namespace game::testing
