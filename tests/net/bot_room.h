#pragma once
// Client worlds of one room on the bots' test map: the master makes bots and zombies over the network, and
// helpers read each client's copy, place the map's characters and count what every client saw.

#include <string>
#include <vector>

#include "account/Authentication.h"
#include "hud/match_room.h"
#include "net/MultiplayerAi.h"
#include "platform/test_world.h"

namespace game::testing {

// Counts the round ends that reach the match manager's view.
class BotRoundEndSpy : public platform::Behaviour {
 public:
  int ends = 0;
  static void Describe(platform::TypeInfo<BotRoundEndSpy>& t);
  void NewGameOver() { ++ends; }
};

inline constexpr const char* kBotScene = "tests/net/bots";
inline constexpr const char* kWalker = "WaveAI/Zombies/Walker";

struct BotRoom {
  MatchRoom room;
  std::vector<platform::TestWorld*> worlds;

  // The first name makes the room; the second plays for team 2, every other for team 1.
  BotRoom(const std::string& mode, std::vector<std::string> names);
  platform::TestWorld& master() { return *worlds[0]; }

  static RoomMultiplayerMenu& Manager(platform::TestWorld& w);
  // The master makes a bot at a point; its view id finds every copy.
  int Spawn(platform::vec3 at, const char* path = kWalker);
  static MultiplayerAi* Bot(platform::TestWorld& w, int id);
  // Every client learns of these characters, in this order.
  void Living(const std::vector<std::string>& names);
  // A character of the map shows where it was put on every client.
  void Place(const std::string& name, platform::vec3 at);
  static std::vector<std::string> Played(platform::TestWorld& w);
  static bool Heard(platform::TestWorld& w, const std::string& clip);
  static int Ragdolls(platform::TestWorld& w);
  static Account& MyAccount(platform::TestWorld& w);
  static int Ends(platform::TestWorld& w);
  // Damage as a shooter's client sends it.
  void Shoot(platform::TestWorld& from, int id, int damage);
};

}  // namespace game::testing
