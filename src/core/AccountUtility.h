#pragma once
// Making a guest profile, merging a login reply, reading a leaderboard line,
// checking a level requirement.

#include <string_view>

#include "core/Account.h"
#include "core/LeaderboardAccount.h"

namespace game {

class AccountUtility {
 public:
  // A fresh guest profile with the counters this device has stored; it becomes the current account.
  static void GenerateGuest();
  // Merges a login reply "status;token;username;level;experience;kills;...": per counter the server's value
  // wins where it is not below the stored one. False at the first missing or malformed piece; what was
  // merged before it stays.
  static bool ParseAccountData(Account& account, std::string_view data);
  // "username;kills;deaths;level;gamesPlayed;gamesWon;gamesLost;zombieKills"; a short or malformed line
  // leaves the name empty and keeps the numbers read before the fault.
  static void ParseRankingData(LeaderboardAccount& account, std::string_view data);
  static bool IsEnoughLevel(const Account& account, int requiredLevel);
};

}  // namespace game
