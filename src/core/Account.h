#pragma once
// The player's profile: identity and the progression counters. Every counter
// setter (but gamesLost's) writes its preference key at once, so progress made
// on this device survives restarts and can be merged with the server's.

#include <string>

namespace game {

class Account {
 public:
  std::string token;
  std::string username;

  int gamesPlayed() const { return _gamesPlayed; }
  void gamesPlayed(int value);
  int gamesWon() const { return _gamesWon; }
  void gamesWon(int value);
  int gamesLost() const { return _gamesLost; }
  void gamesLost(int value) { _gamesLost = value; }
  int level() const { return _level; }
  void level(int value);
  float experience() const { return _experience; }
  void experience(float value);
  int kills() const { return _kills; }
  void kills(int value);
  int deaths() const { return _deaths; }
  void deaths(int value);
  int zombieKills() const { return _zombieKills; }
  void zombieKills(int value);
  int gameLost() const { return _gameLost; }
  void gameLost(int value);
  int gameWin() const { return _gameWin; }
  void gameWin(int value);
  int botKills() const { return _botKills; }
  void botKills(int value);
  int spbotKills() const { return _spbotKills; }
  void spbotKills(int value);
  int spWin() const { return _spWin; }
  void spWin(int value);
  int spLose() const { return _spLose; }
  void spLose(int value);
  int gamesPlayedsP() const { return _gamesPlayedsP; }
  void gamesPlayedsP(int value);

  bool IsGuest = false;
  int PositionInRanking = 0;

  // Reads every counter key that is stored into its field, writing nothing.
  void ReadStoredCounters();

 private:
  int _gamesPlayed = 0;
  int _gamesWon = 0;
  int _gamesLost = 0;
  int _level = 1;
  float _experience = 0;
  int _kills = 0;
  int _deaths = 0;
  int _zombieKills = 0;
  int _gameLost = 0;
  int _gameWin = 0;
  int _botKills = 0;
  int _spbotKills = 0;
  int _spWin = 0;
  int _spLose = 0;
  int _gamesPlayedsP = 0;
};

}  // namespace game
