// The HUD's screens: which panels each one shows, the match-over verdict, the scoreboard key and the
// scoreboards' rows.

#include <algorithm>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "frontend/EditControlsHandler.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/ScoreBoard.h"
#include "match/ScoreboardDM.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"
#include "vehicles/BuyVehicleMenu.h"

namespace game {

namespace {

// The values curScreen takes. Menu buttons pass them to SetScreen as bare numbers, -1 to resume
// and 2 for the settings, so a renumbering must reach those calls too. They must also stay
// contiguous, because ShowPanels tests the range from kPlaying to kMatchOver.
enum Screen { kPlaying = -1, kPause = 0, kScoreboard = 1, kSettings = 2, kClosed = 3, kMatchOver = 4 };

// An unset panel is skipped, so the callers can name panels that a scene does not have.
void Show(const platform::Ref<platform::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

bool IsOpen(const platform::Ref<platform::GameObject>& panel) { return panel && panel->activeSelf(); }

void LockCursor(bool locked) {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(locked);
}

void SetText(const platform::Ref<platform::ui::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

// A property as the scoreboard shows it.
std::optional<std::string> PropertyText(const platform::net::Properties& properties, const char* key) {
  // Accepts an int or a string, so 7 and "7" both show as "7". A missing key or another type gives
  // nullopt, and FeedScoreboard then leaves that player's row out.
  const platform::Value* v = properties.Find(key);
  if (!v) return std::nullopt;
  if (auto i = std::get_if<int>(v)) return std::to_string(*i);
  if (auto s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;
}

// Collects the rows before destroying any, so the loop over child indices does not depend on when
// Destroy takes a child out of its parent.
void DestroyChildren(const platform::Ref<platform::Transform>& content) {
  if (!content) return;
  std::vector<platform::GameObject*> rows;
  for (int i = 0; i < content->childCount(); ++i) rows.push_back(&content->GetChild(i).gameObject());
  for (auto* row : rows) content->gameObject().world().Destroy(*row);
}

}  // namespace

void IngameInterface::SetScreen(int i) {
  // Match over is entered once per round. A repeated request returns before curScreen or a panel
  // changes, which also keeps a survival win from being counted twice.
  if (i == kMatchOver && matchOverShown_) return;
  curScreen = i;
  auto manager = RoomMultiplayerMenu::instance.get();
  // The flag falls only once the round is running again. A playing or scoreboard request while
  // roundEnded still holds leaves it set, so the verdict does not come up a second time.
  if ((i == kPlaying || i == kScoreboard) && manager && !manager->roundEnded) matchOverShown_ = false;
  // Must come before ShowMatchOver: for match over it hides all three result panels, and would
  // otherwise hide the one just chosen.
  ShowPanels(i);
  if (i == kPlaying) {
    if (manager) manager->isPaused = false;
    LockCursor(true);
  } else if (i == kPause) {
    LockCursor(false);
    if (manager) manager->isPaused = true;
  } else if (i == kScoreboard) {
    // Pausing is left to ToggleScoreboard here. The settings and closed screens have no branch, so
    // they keep the cursor and isPaused as the previous screen left them.
    LockCursor(false);
  } else if (i == kMatchOver) {
    matchOverShown_ = true;
    ShowMatchOver();
  }
}

void IngameInterface::ShowPanels(int i) {
  // A number outside the enum leaves all panels as they are.
  if (i < kPlaying || i > kMatchOver) return;
  std::string mode = room::GameMode(world());
  bool tdm = mode == protocol::mode::TDM;
  // A mode missing from kOnlineModes keeps its score panels and bars untouched while playing, and
  // uses the team scoreboard on the scoreboard screen.
  bool known = std::ranges::find(protocol::kOnlineModes, mode) != protocol::kOnlineModes.end();
  // The pause menu stays up together with the scoreboard, so its buttons remain within reach
  // there.
  Show(Menu, i == kPause || i == kScoreboard);
  Show(Settings, i == kSettings);
  Show(WinScreen, true);
  if (i == kPlaying) {
    if (known) {
      Show(Scores, false);
      Show(ScoresDM, false);
      // In a known mode exactly one of the two bars is shown: the team bar for TDM, the other one
      // for the rest.
      Show(TimeAndScoresTDM, tdm);
      Show(TimeAndScoresDM, !tdm);
    }
    return;
  }
  // On screen 1, TDM opens Scores and any other known mode opens ScoresDM. On every other screen
  // that gets here both conditions are false, which closes the boards.
  Show(Scores, i == kScoreboard && (tdm || !known));
  if (known) {
    Show(ScoresDM, i == kScoreboard && !tdm);
    Show(TimeAndScoresTDM, false);
    Show(TimeAndScoresDM, false);
  }
  if (i == kMatchOver) {
    Show(WinMatch, false);
    Show(LoseMatch, false);
    Show(DrawMatch, false);
  }
}

// Picks the verdict by mode: team scores in TDM, the leading player in DM and YouVsBots, survivors
// in Survival. Another mode, or a score mode without a manager, leaves the headline alone and
// opens no result panel.
void IngameInterface::ShowMatchOver() {
  auto manager = RoomMultiplayerMenu::instance.get();
  std::string mode = room::GameMode(world());
  if (mode == protocol::mode::TDM && manager) {
    if (manager->team1Score == manager->team2Score) {
      SetText(WinText, "Draw!");
      Show(DrawMatch, true);
    } else {
      // With 30 to 25, team_1 is the winner: its members get WinMatch, while a local player of
      // team_2 gets LoseMatch and "Your Team Lost". Equal scores were taken out above as a draw.
      const auto& winner = manager->team1Score > manager->team2Score ? manager->team_1 : manager->team_2;
      bool won = room::LocalTeamName(world()) == winner.teamName;
      SetText(WinText, won ? "Your Team Won!" : "Your Team Lost");
      Show(won ? WinMatch : LoseMatch, true);
    }
    Show(manager->roomCamera, true);
  } else if ((mode == protocol::mode::DM || mode == protocol::mode::YouVsBots) && manager) {
    // Compares the raw nicknames. Escaping is applied only to the headline below, since an escaped
    // name might no longer equal the player's own.
    bool won = platform::net::Network::Of(world()).client().NickName() == manager->leadingPlayer;
    Show(won ? WinMatch : LoseMatch, true);
    SetText(WinText, platform::ui::rich::EscapeUserText(manager->leadingPlayer) + " won!");
    Show(manager->roomCamera, true);
  } else if (mode == protocol::mode::Survival) {
    auto spectators = WaveHumanSpectatorManager::instance.get();
    // An empty entry in the list does not count as alive, and one that still holds is enough for
    // the team to win. Without a spectator manager the match counts as lost.
    bool anyAlive = spectators && std::ranges::any_of(spectators->players, [](const auto& p) { return bool(p); });
    SetText(WinText, anyAlive ? "Your Team Won!" : "Your Team Lost");
    Show(anyAlive ? WinMatch : LoseMatch, true);
    if (anyAlive)
      if (auto auth = Authentication::instance.get(); auth && auth->MyAccount)
        auth->MyAccount->gameWin(auth->MyAccount->gameWin() + 1);
  }
}

void IngameInterface::Update() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return;
  // Read once, before the keys are handled, so a Tab that closes a buy menu does not also open the
  // scoreboard, and Escape does not pause over an open menu.
  bool buyOpen = IsOpen(manager->buyMenu) || IsOpen(manager->buyGunMenu);
  auto& input = world().input();
  if (EditControlsHandler::editMode) {
    // The layout editor covers the HUD: its keys wait, and Escape ends the edit as its Done button does.
    if (input.GetKeyDown("Escape"))
      for (const auto& editor : world().FindObjectsOfType<EditControlsHandler>()) editor->EditMode(false);
  } else {
    if (input.GetKeyDown("Tab") && !manager->roundEnded) {
      if (buyOpen) {
        // Only a menu that was open before this frame: the key that opened one must not close it.
        if (buyOpenLastFrame) {
          if (auto gun = MultiplayerBuyGunMenu::Instance.get()) gun->HideMenu();
          if (auto ammo = MultiplayerBuyAmmoAndHp::Instance.get()) ammo->HideMenu();
        }
      } else {
        ToggleScoreboard();
      }
    }
    if (input.GetKeyDown("Escape") && !manager->roundEnded && !buyOpen) TogglePause();
  }
  ShowOnFootWeapon(*manager);
  // Read again after the keys. If a menu is opened by Tab earlier in a frame, the flag is still
  // false in that frame's Update and the menu stays. From the next frame on, Tab closes it.
  buyOpenLastFrame = IsOpen(manager->buyMenu) || IsOpen(manager->buyGunMenu);
}

void IngameInterface::ShowOnFootWeapon(const RoomMultiplayerMenu& manager) {
  auto ammo = AmmoDisplay::instance.get();
  // Without an ammo display the player counts as on foot, so the weapon parts stay visible.
  const bool onFoot = !ammo || ammo->mode == AmmoDisplayMode::Player;
  // The slots also need a character, so they are hidden while the player has none.
  Show(manager.weaponsAvailableGrid, manager.Player() && onFoot);
  // Generic because the icon is a RawImage and the others are Text.
  auto showOnFoot = [onFoot](const auto& graphic) {
    if (graphic) graphic->gameObject().SetActive(onFoot);
  };
  showOnFoot(m_WeaponIcon);
  showOnFoot(m_WeaponNameText);
  showOnFoot(manager.ammoText);
  // The grenade counter stays hidden in a gun game.
  if (nadeCount && !room::IsMode(world(), protocol::mode::GunGame))
    if (auto* counter = nadeCount->transform().parent()) counter->gameObject().SetActive(onFoot);
}

void IngameInterface::ToggleScoreboard() {
  // Vehicle shops are closed first, whichever way the scoreboard is about to switch.
  for (const auto& shop : world().FindObjectsOfType<BuyVehicleMenu>()) shop->HideMenu();
  // Used unchecked: Update calls this only after it has found a manager.
  auto manager = RoomMultiplayerMenu::instance.get();
  if (curScreen == kScoreboard) {
    manager->isPaused = false;
    LockCursor(true);
    SetScreen(kPlaying);
  } else {
    // The rows are rebuilt before the panel opens, so it does not come up with those of the last
    // opening.
    FeedScoreboard();
    manager->isPaused = true;
    SetScreen(kScoreboard);
  }
}

// Escape pauses as it does in every desktop game, and from a pause or its settings goes back to play; a
// player without a character stays on the team choice.
void IngameInterface::TogglePause() {
  auto manager = RoomMultiplayerMenu::instance.get();
  // Escape on the scoreboard leads to the pause menu, not back to play. The closed and match-over
  // screens match neither branch and ignore the key.
  if (curScreen == kPlaying || curScreen == kScoreboard) {
    SetScreen(kPause);
  } else if ((curScreen == kPause || curScreen == kSettings) && manager && manager->Player()) {
    SetScreen(kPlaying);
  }
}

// Rebuilds both boards from the players' network properties. The old rows go before the manager is
// checked, so without a manager the boards are left empty.
void IngameInterface::FeedScoreboard() {
  if (ScoreBoard) {
    DestroyChildren(ScoreBoard->TeamAContent);
    DestroyChildren(ScoreBoard->TeamBContent);
  }
  if (DMBoard) DestroyChildren(DMBoard->ScrollContent);
  auto manager = RoomMultiplayerMenu::instance.get();
  auto& network = platform::net::Network::Of(world());
  if (!manager) return;
  bool tdm = room::IsMode(world(), protocol::mode::TDM);
  auto add = [&](const platform::net::PlayerInfo& player) {
    const auto& p = player.properties;
    auto team = p.Get<std::string>(protocol::player::TeamName);
    auto level = p.Get<int>(protocol::player::level);
    auto kills = PropertyText(p, protocol::player::Kills);
    auto deaths = PropertyText(p, protocol::player::Deaths);
    auto ping = PropertyText(p, protocol::player::Ping);
    // A row needs all its properties. A player who has not published every one of them yet is left
    // out until a later feed.
    if (player.nickname.empty() || !team || !level || !kills || !deaths || !ping) return;
    // Applies outside TDM as well: a player whose team is neither of the manager's two gets no
    // row.
    if (*team != manager->team_1.teamName && *team != manager->team_2.teamName) return;
    if (tdm && ScoreBoard) ScoreBoard->AddPlayerSlot(*team, *level, player.nickname, *kills, *deaths, *ping);
    if (!tdm && DMBoard) DMBoard->AddPlayerSlot(*team, *level, player.nickname, *kills, *deaths, *ping);
  };
  // The local player is skipped here and added last, so there is one row for him even if Players()
  // lists him too.
  for (const auto* player : network.Players())
    if (!network.IsLocal(platform::PlayerId{player->actor})) add(*player);
  if (const auto* local = network.client().LocalPlayer()) add(*local);
  UpdatePlayerCount();
}

// Writes headings such as "<team>: 4". The counts come from the manager, not from the rows, so
// they include players whose row was left out if the manager counts them.
void IngameInterface::UpdatePlayerCount() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!ScoreBoard || !manager) return;
  SetText(ScoreBoard->TeamAName, manager->team_1.teamName + ": " + std::to_string(manager->Team1Count()));
  SetText(ScoreBoard->TeamBName, manager->team_2.teamName + ": " + std::to_string(manager->Team2Count()));
}

}  // namespace game
