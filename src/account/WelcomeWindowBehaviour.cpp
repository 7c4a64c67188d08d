/*
 * Keeps the window in step with the active account. Start and each later scene load go through
 * Greet, which asks for a guest where needed and hands the account to SetUserInfo. That writes
 * greeting, level, bar and badge at once and starts ShowStatistics, which waits for the ranking
 * request before listing the counters. LateUpdate then watches for a new level, using shownLevel_,
 * which ShowLevel sets, to know what is on screen.
 */
#include "account/WelcomeWindowBehaviour.h"

#include "account/Authentication.h"
#include "account/ProfileView.h"
#include "account/StoredLogin.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "platform/field_codec.h"
#include "platform/scene.h"
#include "platform/ui/rich_text.h"

namespace game {

void WelcomeWindowBehaviour::Describe(platform::TypeInfo<WelcomeWindowBehaviour>& t) {
  t.field("Welcome", &WelcomeWindowBehaviour::Welcome)
      .field("experience", &WelcomeWindowBehaviour::experience)
      .field("Level", &WelcomeWindowBehaviour::Level)
      .field("Rank", &WelcomeWindowBehaviour::Rank)
      .field("experiance", &WelcomeWindowBehaviour::experiance)
      .field("gamesPlayed", &WelcomeWindowBehaviour::gamesPlayed)
      .field("kills", &WelcomeWindowBehaviour::kills)
      .field("deaths", &WelcomeWindowBehaviour::deaths)
      .field("gameLost", &WelcomeWindowBehaviour::gameLost)
      .field("gameWin", &WelcomeWindowBehaviour::gameWin)
      .field("botKills", &WelcomeWindowBehaviour::botKills)
      .field("spPlayed", &WelcomeWindowBehaviour::spPlayed)
      .field("spWin", &WelcomeWindowBehaviour::spWin)
      .field("spLose", &WelcomeWindowBehaviour::spLose)
      .field("spBotKills", &WelcomeWindowBehaviour::spBotKills)
      .field("spDeath", &WelcomeWindowBehaviour::spDeath);
}
PLATFORM_COMPONENT(WelcomeWindowBehaviour);

// Either trace counts as an earlier launch: a guest flag, even one reset to 0, or a stored
// username.
void WelcomeWindowBehaviour::Awake() {
  instance = Self<WelcomeWindowBehaviour>();
  // Asked before this window makes its first guest, which marks the device as played on.
  firstLaunch_ = !m_PrefsHandler::HasKey("GuestLastTime") && !StoredLogin::HasUsername();
}

void WelcomeWindowBehaviour::Start() {
  Greet();
  // From here on, for the scenes loaded after its own.
  platform::Ref<WelcomeWindowBehaviour> self = Self<WelcomeWindowBehaviour>();
  // The handler holds a Ref and tests it before use. The returned id must be kept, as OnDestroy
  // needs it to unsubscribe.
  sceneLoaded_ = world().scenes().AddSceneLoaded([self](platform::Scene&) {
    if (self) self->Greet();
  });
}

void WelcomeWindowBehaviour::OnDestroy() { world().scenes().RemoveSceneLoaded(sceneLoaded_); }

void WelcomeWindowBehaviour::Greet() {
  // A scene load must not sign out a player who has logged in.
  const Account* account = Authentication::ActiveAccount();
  if (!account || account->IsGuest) AccountUtility::GenerateGuest();
  // Fetched again because GenerateGuest may have put another account in place of the one tested
  // above.
  if ((account = Authentication::ActiveAccount()))
    SetUserInfo(account->username, account->experience(), account->level());
}

void WelcomeWindowBehaviour::SetUserInfo(std::string username, float exp, int level) {
  // firstLaunch_ is fixed in Awake, so later greetings by this window keep the same wording even
  // though a guest exists by then. The name is escaped because the text can carry rich-text
  // markup.
  ProfileView::Show(Welcome, (firstLaunch_ ? "Welcome, " : "Welcome back, ") +
                                platform::ui::rich::EscapeUserText(username) + "!");
  ShowLevel(exp, level);
  StartRoutine(ShowStatistics());
}

void WelcomeWindowBehaviour::ShowLevel(float exp, int level) {
  // Recorded whether or not the widgets exist, so LateUpdate does not redraw again each frame for
  // a missing one.
  shownLevel_ = level;
  ProfileView::ShowBar(experience, level, exp);
  ProfileView::Show(Level, std::to_string(level));
  ProfileView::ShowBadge(Rank, level);
}

platform::Routine WelcomeWindowBehaviour::ShowStatistics() {
  if (auto auth = Authentication::instance.get()) co_await auth->_GetPositionInRanking();
  // Looked up after the wait, not before: the account may have changed or gone while the request
  // ran, and a raw pointer kept across the suspension could dangle.
  const Account* a = Authentication::ActiveAccount();
  if (!a) co_return;
  using ProfileView::Show;
  // This text carries the level, the same line that LateUpdate rewrites each frame.
  Show(experiance, "Rank: " + std::to_string(a->level()));
  Show(gameLost, "GameS Lost: " + std::to_string(a->gameLost()));
  Show(gameWin, "GameS Win: " + std::to_string(a->gameWin()));
  Show(botKills, "Bot Kills: " + std::to_string(a->botKills()));
  Show(gamesPlayed, "Games played: " + std::to_string(a->gamesPlayed()));
  Show(kills, "Kills: " + std::to_string(a->kills()));
  Show(deaths, "Deaths: " + std::to_string(a->deaths()));
  Show(spPlayed, "Games Played: " + std::to_string(a->gamesPlayedsP()));
  Show(spWin, "Level Completed: " + std::to_string(a->spWin()));
  Show(spLose, "Level Failed: " + std::to_string(a->spLose()));
  Show(spBotKills, "Bot Kills: " + std::to_string(a->spbotKills()));
  Show(spDeath, "Your Death: " + std::to_string(a->spLose()));
}

// The rank line is rewritten each frame, but bar and badge only when the level differs from
// shownLevel_: with 3 on screen and 4 in the account, ShowLevel runs once and records 4.
void WelcomeWindowBehaviour::LateUpdate() {
  const Account* a = Authentication::ActiveAccount();
  if (!a) return;
  ProfileView::Show(experiance, "Rank: " + std::to_string(a->level()));
  // A rewarded video can raise the level while the window is open.
  if (a->level() != shownLevel_) ShowLevel(a->experience(), a->level());
}

}  // namespace game
