#pragma once
// A row of the lobby's ranking list: one leaderboard account.

#include "core/LeaderboardAccount.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class RankingPlayerSpot : public platform::Behaviour {
 public:
  LeaderboardAccount account;
  platform::Ref<platform::ui::Text> Rank, LevelAndUsername, gamesPlayed, Kills, Deaths, Won, Lost, zombieKills;
  platform::Ref<platform::ui::Image> RankSprite;

  static void Describe(platform::TypeInfo<RankingPlayerSpot>& t);
  void LateUpdate() override;

  // Shows the account; a row without a user name removes itself.
  void Feed();
};

}  // namespace game
