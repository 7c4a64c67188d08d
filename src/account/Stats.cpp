/*
 * Copies the active account's numbers into this panel's texts and the lobby's level, rank and
 * experience widgets. Feed does it on request and also fills in the name; LateUpdate repeats the
 * rest each frame through the shared ShowProfile. Without an active account the profile lines keep
 * what they last showed.
 */
#include "account/Stats.h"

#include "account/Authentication.h"
#include "account/ProfileView.h"
#include "core/GameResources.h"
#include "match/LobbyInterface.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/text_format.h"

namespace game {

void Stats::Describe(platform::TypeInfo<Stats>& t) {
  t.field("openRooms", &Stats::openRooms)
      .field("playersPlaying", &Stats::playersPlaying)
      .field("gamesPlayed", &Stats::gamesPlayed)
      .field("kills", &Stats::kills)
      .field("deaths", &Stats::deaths)
      .field("experiance", &Stats::experiance)
      .field("gameLost", &Stats::gameLost)
      .field("gameWin", &Stats::gameWin)
      .field("botKills", &Stats::botKills)
      .message("Feed", &Stats::Feed);
}
PLATFORM_COMPONENT(Stats);

void Stats::Feed() {
  const Account* account = Authentication::ActiveAccount();
  if (!account) return;
  // The name is cut at the '@', so "player7@host" shows as "player7". Without an '@' find returns
  // npos, and substr then keeps the whole name.
  if (auto lobby = LobbyInterface::instance.get(); lobby && lobby->PlayerNameField)
    lobby->PlayerNameField->SetText(account->username.substr(0, account->username.find('@')));
  ShowProfile(*account, "Lost: ");
}

void Stats::LateUpdate() {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
  const auto& client = platform::net::Network::Of(world()).client();
  // The online counts come before the account test, so they stay current even when no account is
  // active.
  ProfileView::Show(openRooms, "<color=yellow>" + std::to_string(client.CountOfRooms()) + "</color> Open Rooms");
  ProfileView::Show(playersPlaying,
                    "<color=yellow>" + std::to_string(client.CountOfPlayers()) + "</color> Online Players");
  if (const Account* account = Authentication::ActiveAccount()) ShowProfile(*account, "Lose: ");
}

void Stats::ShowProfile(const Account& a, const char* lostLabel) {
  using ProfileView::Show;
  const float baseExp = ProfileView::BaseExp();
  // A missing lobby skips just the lobby's own widgets; the texts of this component below are
  // still written.
  if (auto lobby = LobbyInterface::instance.get()) {
    ProfileView::ShowBar(lobby->ExperienceBar, a.level(), a.experience() + baseExp);
    Show(lobby->Level, std::to_string(a.level()));
    Show(lobby->Rank, "Rank: #" + std::to_string(a.PositionInRanking));
    ProfileView::ShowBadge(lobby->RankSprite, a.level());
  }
  Show(gamesPlayed, "Games played: " + std::to_string(a.gamesPlayed()));
  Show(kills, "Kills: " + std::to_string(a.kills()));
  Show(deaths, "Deaths: " + std::to_string(a.deaths()));
  // The number shown adds baseExp once per level to the account's experience: with baseExp 100,
  // level 3 and 40 experience it is 340.
  Show(experiance, "Experiance: " + platform::text::Float(a.experience() + baseExp * static_cast<float>(a.level())));
  Show(gameLost, lostLabel + std::to_string(a.gameLost()));
  Show(gameWin, "Win: " + std::to_string(a.gameWin()));
  Show(botKills, "Bot Kills: " + std::to_string(a.botKills()));
}

}  // namespace game
