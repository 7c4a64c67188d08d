/*
 * Counts a finished offline match in the account and leaves the map on request. Awake makes the
 * screen known to its singleton lookup and hides it; enabling it later submits the score, with
 * submitted_ limiting that to one count.
 */
#include "singleplayer/SingleplayerWinScreen.h"

#include "account/Authentication.h"
#include "platform/field_codec.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/LeaveMatch.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game {

void SingleplayerWinScreen::Describe(platform::TypeInfo<SingleplayerWinScreen>& t) {
  t.field("winIon", &SingleplayerWinScreen::winIon)
      .field("looseIcon", &SingleplayerWinScreen::looseIcon)
      .field("killsText", &SingleplayerWinScreen::killsText)
      .field("bestTimeText", &SingleplayerWinScreen::bestTimeText)
      .message("DisConn", &SingleplayerWinScreen::DisConn);
}
PLATFORM_COMPONENT(SingleplayerWinScreen);

// The lookup finds active objects only, so the screen is found before it hides.
void SingleplayerWinScreen::Awake() {
  Instance();
  gameObject().SetActive(false);
}

void SingleplayerWinScreen::OnEnable() {
  // Being enabled is not enough to count a match: without a manager, or before the match is
  // ending, nothing is submitted and submitted_ stays false.
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->Ending()) SubmitScore();
}

void SingleplayerWinScreen::SubmitScore() {
  if (submitted_) return;
  // Set before the account is looked up, so a call that finds no account still uses up the one
  // count.
  submitted_ = true;
  auto auth = Authentication::instance.get();
  if (!auth || !auth->MyAccount) return;
  Account& account = *auth->MyAccount;
  if (auto* spawner = AiSpawner::Instance())
    account.zombieKills(account.zombieKills() + spawner->Killed());
  account.gamesPlayed(account.gamesPlayed() + 1);
  auto manager = SinglePlayerGameManager::Instance.get();
  // Without a manager to ask, the match counts as won.
  if (!manager || manager->wonGame) account.gamesWon(account.gamesWon() + 1);
  else account.deaths(account.deaths() + 1);
}

void SingleplayerWinScreen::DisConn() { StartRoutine(IngameDisconnect(world())); }

platform::Routine SingleplayerWinScreen::IngameDisconnect(platform::World& world) {
  return LeaveMap(world, LeaveButtonScene(), false);
}

}  // namespace game
