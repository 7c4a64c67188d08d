/*
 * Turns the stored leaderboard account into the row's texts and badge when Feed is called, so
 * account has to be filled in first. Later changes to account show only after another Feed.
 */
#include "match/RankingPlayerSpot.h"

#include <string>

#include "account/ProfileView.h"
#include "match/ListRows.h"
#include "platform/field_codec.h"
#include "platform/ui/rich_text.h"

namespace game {

void RankingPlayerSpot::Describe(platform::TypeInfo<RankingPlayerSpot>& t) {
  t.field("Rank", &RankingPlayerSpot::Rank)
      .field("LevelAndUsername", &RankingPlayerSpot::LevelAndUsername)
      .field("gamesPlayed", &RankingPlayerSpot::gamesPlayed)
      .field("Kills", &RankingPlayerSpot::Kills)
      .field("Deaths", &RankingPlayerSpot::Deaths)
      .field("Won", &RankingPlayerSpot::Won)
      .field("Lost", &RankingPlayerSpot::Lost)
      .field("zombieKills", &RankingPlayerSpot::zombieKills)
      .field("RankSprite", &RankingPlayerSpot::RankSprite);
}
PLATFORM_COMPONENT(RankingPlayerSpot);

void RankingPlayerSpot::LateUpdate() { ListRows::KeepUnitScale(*this); }

void RankingPlayerSpot::Feed() {
  // An empty name marks a row without an account; it returns here with none of its texts written.
  if (account.username.empty()) return world().Destroy(gameObject());
  using ProfileView::Show;
  // Only the part before the first '@' is shown: "ann@home" at level 12 becomes "12. ann". Without
  // an '@', find returns npos and substr keeps the whole name. Escaping comes after the cut, so
  // the cut cannot split an escape.
  const std::string& name = account.username;
  Show(Rank, std::to_string(account.PositionInRanking));
  // Names come from the leaderboard service, which takes them from the players.
  Show(LevelAndUsername,
       std::to_string(account.level) + ". " + platform::ui::rich::EscapeUserText(name.substr(0, name.find('@'))));
  Show(Kills, std::to_string(account.kills));
  Show(Deaths, std::to_string(account.deaths));
  Show(gamesPlayed, std::to_string(account.gamesPlayed));
  Show(Won, std::to_string(account.gamesWon));
  Show(Lost, std::to_string(account.gamesLost));
  Show(zombieKills, std::to_string(account.zombieKills));
  ProfileView::ShowBadge(RankSprite, account.level);
}

}  // namespace game
