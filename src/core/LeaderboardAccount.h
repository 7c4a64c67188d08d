/*
 * A plain record without methods; gamesWon and gameWin, like gamesLost and gameLost, are separate
 * fields that nothing here keeps equal.
 */
#pragma once
// One line of a leaderboard.

#include <string>

namespace game {

class LeaderboardAccount {
 public:
  std::string username;
  int gamesPlayed = 0;
  int gamesWon = 0;
  int gamesLost = 0;
  int level = 0;
  float experience = 0;
  int kills = 0;
  int deaths = 0;
  int zombieKills = 0;
  int PositionInRanking = 0;
  int gameLost = 0;
  int gameWin = 0;
  int botKills = 0;
};

}  // namespace game
