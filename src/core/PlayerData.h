#pragma once
// A per-player score record. It keeps its own head count of the two room teams,
// since the match manager counts its teams from the players' properties.

#include <string>

#include "platform/ref.h"
#include "platform/value.h"

namespace game {

class ScorePlayerSlot;

class PlayerData {
 public:
  PlayerData(std::string name, std::string teamName, int kills, int deaths, int level, int ping);

  platform::PlayerId myNetworkPlayer;
  std::string name;
  int level = 0;
  int ping = 0;
  platform::Ref<ScorePlayerSlot> scorePlayerSlot;

  const std::string& teamName() const { return _teamName; }
  void teamName(std::string value);
  int kills() const { return _kills; }
  void kills(int value) { _kills = value; }
  int deaths() const { return _deaths; }
  void deaths(int value) { _deaths = value; }

  // Records in each team, over every record of this world.
  static int team1Count();
  static int team2Count();

 private:
  std::string _teamName;
  int _kills = 0;
  int _deaths = 0;
};

}  // namespace game
