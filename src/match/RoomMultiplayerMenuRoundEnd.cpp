// The end of a round and the next one: the calls that announce an end, each client's verdict, sound and
// account counters, and the restart in the same room.

#include <cmath>
#include <string>

#include "account/Authentication.h"
#include "core/Audio.h"
#include "core/GameResources.h"
#include "core/eztimer.h"
#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/audio.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"
#include "player/RagdollController.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleDetector.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

// A late arrival of a buffered end: "GameOverRMM" counts for 5 seconds, the ladder and find ends for 10.
constexpr double kSurvivalEndLifetime = 5;
constexpr double kLadderEndLifetime = 10;
// Counted from the sending, not the arrival. It has to stay above kSurvivalEndLifetime: an end
// that is 5 seconds old still leaves 10 - 5 = 5 seconds to wait.
constexpr int kSurvivalRestartDelay = 10;
constexpr int kRestartDelay = 5;
constexpr float kWreckDamage = 100000;

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The restart counts a game for this session only: the stored count stays as it was.
void CountGamePlayed(Account& account) {
  constexpr const char* key = "GamesPlayed";
  // Whether the key exists is noted before the setter runs, so that a key that was absent is
  // deleted again afterwards instead of being left behind with a default value.
  bool stored = m_PrefsHandler::HasKey(key);
  int before = m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault);
  account.gamesPlayed(account.gamesPlayed() + 1);
  if (stored) m_PrefsHandler::SetInt(key, before);
  else m_PrefsHandler::DeleteKey(key);
}

void UnlockCursor() {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

std::string Actor(platform::PlayerId p) { return std::to_string(p.actor); }

}  // namespace

// ---- announcing an end

void RoomMultiplayerMenu::GameOver() {
  // The server's time goes along so that receivers can tell the age of the message by the same
  // clock.
  if (auto view = GetComponent<platform::net::NetworkView>())
    protocol::GameOverRMM.Send(*view, Network::Of(world()).client().ServerTime());
}

void RoomMultiplayerMenu::GameOverGunGame() {
  // Has to run on the winner's own client: it sends the local user ID, and receivers drop the
  // message if that differs from the sender's.
  const auto& client = Network::Of(world()).client();
  if (auto view = GetComponent<platform::net::NetworkView>())
    protocol::GameOverGunGameRPC.Send(*view, client.ServerTime(), client.UserId());
}

// ---- a kill limit reached

void RoomMultiplayerMenu::NewGameOver() { StartRoutine(EndKillLimitRound()); }

// Each client clears its own kills and deaths, but only the master writes the room's reference
// time and team scores. False tells NextRound that this client must wait for the master's
// reference time.
bool RoomMultiplayerMenu::StartRoundCounters() {
  auto& client = platform::net::Network::Of(world()).client();
  client.SetLocalPlayerProperties({{protocol::player::Kills, 0}});
  client.SetLocalPlayerProperties({{protocol::player::Deaths, 0}});
  if (!client.IsMasterClient()) return false;
  // Narrowed to float before it is stored, the same type FollowReferenceTime reads back and
  // compares.
  referenceTime = static_cast<float>(client.ServerTime());
  client.SetRoomProperties({{protocol::room::RefTime, referenceTime}});
  client.SetRoomProperties({{protocol::room::Team1Score, 0}});
  client.SetRoomProperties({{protocol::room::Team2Score, 0}});
  return true;
}

platform::Routine RoomMultiplayerMenu::EndKillLimitRound() {
  // The killer's "Kills" and both team scores reach this client meanwhile.
  co_await platform::WaitForSeconds(1);
  // Also makes EndLadderOrFindRound ignore an announcement that arrives from now on.
  gameOver = true;
  currentRoundTime = 0;
  // Two killers who reach the limit at once end the round once.
  if (roundEnded) co_return;
  // There is no co_await from the check above to the line that sets roundEnded, so a second
  // routine cannot slip in between, nor can TopUpBots refill the list cleared below.
  auto hud = IngameInterface::instance.get();
  if (hud) hud->SetScreen(4);
  if (auto waves = MultiplayerWaveManager::instance.get()) {
    Network& network = Network::Of(world());
    // The master's bots go everywhere, so that nobody who joins later finds them.
    for (const auto& bot : waves->aiAlive)
      if (bot) network.Destroy(*bot);
    waves->aiAlive.clear();
  }

  bool won = false;
  bool draw = false;
  if (gameMode == mode::TDM) {
    // WriteMatchTexts leaves "TDM" out, so the name is filled in here from the last ranking.
    if (hud && hud->BestPlayerScore) hud->BestPlayerScore->text = platform::ui::rich::EscapeUserText(leadingPlayer);
    draw = team1Score == team2Score;
    // At 30 to 28 the local player wins if its team name is that of team_1. Equal scores skip the
    // comparison and pick the draw sound below.
    if (!draw) won = room::LocalTeamName(world()) == (team1Score > team2Score ? team_1 : team_2).teamName;
  } else if (gameMode == mode::DM || gameMode == mode::YouVsBots) {
    // Relies on the last ranking made by FixedUpdate; 0 means that nobody was ranked, which must
    // not count as a win.
    won = leaderActor_ != 0 && leaderActor_ == Network::Of(world()).LocalPlayer().actor;
  }
  if (hud) PlayOutcomeSound(draw ? hud->DrawSound : won ? hud->WinSound : hud->LoseSound);
  CountOutcome(won, false);

  Show(weaponsAvailableGrid, false);
  // With the pause lifted, the next Update switches enableHelper back on.
  isPaused = false;
  // Set before Restart, and cleared by NextRound only after its wait, so no bots are topped up in
  // between.
  roundEnded = true;
  Restart(kRestartDelay);
}

// ---- the ladder's end and the last find

void RoomMultiplayerMenu::GameOverGunGameRPC(double sentAt, std::string winnerUID, const platform::CallInfo& info) {
  // This message carries no winner's name, so the local ranking's leader stands in if the sender
  // has left the room.
  EndLadderOrFindRound(sentAt, winnerUID, leadingPlayer, info, true);
}

void RoomMultiplayerMenu::GameOverFindObjectRPC(double sentAt, std::string winnerUID, std::string winnerName,
                                                const platform::CallInfo& info) {
  EndLadderOrFindRound(sentAt, winnerUID, winnerName, info, false);
}

void RoomMultiplayerMenu::EndLadderOrFindRound(double sentAt, const std::string& winnerUID,
                                               const std::string& winnerName, const platform::CallInfo& info,
                                               bool gunGame) {
  Network& network = Network::Of(world());
  // A repeated announcement stops at gameOver, which NextRound clears. One sent at 100 still
  // counts at 109.9 and is dropped at 110, so a buffered end does not stop a later round for
  // someone who joins.
  if (gameOver || network.client().ServerTime() - sentAt >= kLadderEndLifetime) return;
  // Only the winner announces its win; a winner who has left since is known by the name it gave.
  const platform::net::PlayerInfo* sender = network.Player(info.sender);
  if (sender && sender->userId != winnerUID)
    return world().log().Error(std::string("RoomMultiplayerMenu: dropped \"") +
                               (gunGame ? protocol::GameOverGunGameRPC.name : protocol::GameOverFindObjectRPC.name) +
                               "\" from player " + Actor(info.sender) + " in the name of another player");
  gameOver = true;
  DestroyOwnCharacter();

  auto hud = IngameInterface::instance.get();
  // Decided by user ID, so each client reaches its own verdict from the same message.
  bool won = winnerUID == network.client().UserId();
  if (hud) {
    for (const auto* panel : {&hud->Scores, &hud->ScoresDM, &hud->TimeAndScoresTDM, &hud->TimeAndScoresDM})
      Show(*panel, false);
    Show(won ? hud->WinMatch : hud->LoseMatch, true);
    if (hud->WinText)
      hud->WinText->text = platform::ui::rich::EscapeUserText(sender ? sender->nickname : winnerName) + " won!";
    Show(hud->WinScreen, true);
    PlayOutcomeSound(won ? hud->WinSound : hud->LoseSound);
  }
  Show(roomCamera, true);
  CountOutcome(won, true);

  // Only the list is emptied here. The bots themselves are destroyed by NextRound, which Restart
  // starts below.
  if (auto waves = MultiplayerWaveManager::instance.get()) waves->aiAlive.clear();
  if (gunGame) {
    // The ladder starts over at its first step. The loadout has to be replaced before NextRound
    // spawns the player for the new round.
    currentGun = 0;
    if (auto settings = ConnectMenu::instance.get()) settings->Loadout = LadderLoadout(0, false);
  }
  Restart(kRestartDelay);
}

// ---- the survival loss

void RoomMultiplayerMenu::GameOverRMM(double sentAt, const platform::CallInfo& info) {
  Network& network = Network::Of(world());
  double now = network.client().ServerTime();
  // An end sent at 100 is still accepted at 105 and dropped after that.
  if (now > sentAt + kSurvivalEndLifetime) return;
  if (!network.IsMaster(info.sender))
    return world().log().Error("RoomMultiplayerMenu: dropped \"GameOverRMM\" from player " + Actor(info.sender) +
                               ", who is not the master");
  // Done before the check for a repeat, so a second announcement still shows the room camera but
  // changes nothing else.
  Show(roomCamera, true);
  if (roundEnded) return;

  // Network-wide destruction is left to the master, so that the clients do not all ask for the
  // same objects to go.
  bool master = network.client().IsMasterClient();
  if (master)
    for (const auto& bot : world().FindObjectsOfType<MultiplayerAi>(true)) network.Destroy(bot->gameObject());
  for (const auto& ragdoll : world().FindObjectsOfType<RagdollController>(true)) {
    platform::GameObject& body = ragdoll->transform().root().gameObject();
    // A body without a network view exists on this client alone, so each client removes its own.
    // One with a view is left to the master, whose call removes it for everyone.
    if (!body.GetComponentInChildren<platform::net::NetworkView>(true)) world().Destroy(body);
    else if (master) network.Destroy(body);
  }
  DestroyOwnCharacter();
  if (auto sound = GetComponent<platform::AudioSource>()) sound->Stop();

  // From here on a repeated message stops at the check above, so the loss is counted and the
  // restart begun only once a round.
  roundEnded = true;
  if (auto spectators = WaveHumanSpectatorManager::instance.get()) {
    spectators->players.clear();
    spectators->happendAtleastOnce = false;
  }
  if (auto waves = MultiplayerWaveManager::instance.get()) waves->aiAlive.clear();
  auto hud = IngameInterface::instance.get();
  if (hud && hud->deathUIText) hud->deathUIText->gameObject().SetActive(false);

  // Subtracting the message's age lets all clients restart at about the same moment. An end that
  // arrives after 3.7 seconds counts as 3 seconds old and leaves 10 - 3 = 7.
  int seconds = kSurvivalRestartDelay - static_cast<int>(std::trunc(now - sentAt));
  if (hud && hud->restartTimer) hud->restartTimer->time = seconds;
  Restart(seconds);

  if (hud) PlayOutcomeSound(hud->LoseSound);
  if (auto ammo = MultiplayerBuyAmmoAndHp::Instance.get()) ammo->HideMenu();
  if (auto guns = MultiplayerBuyGunMenu::Instance.get()) guns->HideMenu();
  UnlockCursor();
  if (hud) hud->SetScreen(4);
  // Nobody wins a survival end, so each client with an active account counts it as
  // CountOutcome(false, false) would.
  if (Account* account = Authentication::ActiveAccount()) account->gameLost(account->gameLost() + 1);
}

// ---- the verdict

void RoomMultiplayerMenu::CountOutcome(bool won, bool lossInMemory) {
  Account* account = Authentication::ActiveAccount();
  if (!account) return;
  // A win raises two counters. A loss always raises gameLost, but gamesLost only with
  // lossInMemory, which the ladder and find ends set and the kill limit's end does not.
  if (won) {
    account->gamesWon(account->gamesWon() + 1);
    account->gameWin(account->gameWin() + 1);
    return;
  }
  if (lossInMemory) account->gamesLost(account->gamesLost() + 1);
  account->gameLost(account->gameLost() + 1);
}

void RoomMultiplayerMenu::PlayOutcomeSound(const platform::Ref<platform::AudioClip>& clip) {
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, 1, platform::vec3(0));
}

void RoomMultiplayerMenu::DestroyOwnCharacter() {
  // NextRound calls this again after ends that have already done so; the check lets that call pass
  // when there is no character left.
  if (_Player) Network::Of(world()).Destroy(*_Player);
}

// ---- the next round

void RoomMultiplayerMenu::Restart(int seconds) { StartRoutine(NextRound(seconds)); }

// Runs in two halves around the wait. Before it the old round's characters and bots go; after it
// the counters, flags and HUD are reset and the player spawns. The spawn has to come last, since
// it starts play in the state the lines before it set up.
platform::Routine RoomMultiplayerMenu::NextRound(int seconds) {
  Network& network = Network::Of(world());
  DestroyOwnCharacter();
  // Holds for the clean-up before the wait only. StartRoundCounters asks again afterwards, as the
  // master may have changed by then.
  bool master = network.client().IsMasterClient();
  for (const auto& bot : world().FindObjectsOfType<MultiplayerAi>(true)) {
    // The master's go everywhere, so that nobody who joins during the wait finds them.
    if (master) network.Destroy(bot->gameObject());
    else world().Destroy(bot->gameObject());
  }
  // Of the ends above only the survival loss clears these itself, so the others depend on this.
  if (auto spectators = WaveHumanSpectatorManager::instance.get()) {
    spectators->players.clear();
    spectators->happendAtleastOnce = false;
  }

  co_await platform::WaitForSeconds(static_cast<float>(seconds));
  UnlockCursor();
  RemoveVehicles();
  // Started as a routine of its own, so the rest of the restart does not wait for the master's new
  // time to arrive.
  if (!StartRoundCounters()) StartRoutine(FollowReferenceTime());
  // Each client removes the remaining ragdolls locally, whatever mode the round was played in.
  for (const auto& ragdoll : world().FindObjectsOfType<RagdollController>(true))
    world().Destroy(ragdoll->transform().root().gameObject());
  if (auto waves = MultiplayerWaveManager::instance.get()) waves->Reset();

  // The round is open again before the spawn, whose playing screen then ends the match-over screen for good.
  roundEnded = false;
  gameOver = false;
  collectibleObjectsPickedup = 0;
  if (Account* account = Authentication::ActiveAccount()) CountGamePlayed(*account);
  if (auto hud = IngameInterface::instance.get()) {
    Show(hud->WinMatch, false);
    Show(hud->LoseMatch, false);
    // The last round's headline stays in the HUD's root panel, which is shown during play.
    if (hud->WinText) hud->WinText->text.clear();
  }
  // Without a valid team name, or as a spectator, the client enters the new round without a
  // character.
  std::string team = room::LocalTeamName(world());
  if (protocol::IsTeamName(team) && team != protocol::kSpectators) SpawnPlayer(team);
}

platform::Routine RoomMultiplayerMenu::FollowReferenceTime() {
  auto stored = [this] {
    const auto* room = Network::Of(world()).client().CurrentRoom();
    return room ? room->info.properties.Get<float>(protocol::room::RefTime) : std::nullopt;
  };
  // Compares with the value this client used last, so a new time that arrived before this routine
  // began is noticed too. With 120 known, a stored 120 keeps waiting and a stored 431 ends the
  // wait. Outside a room nothing is stored and the wait goes on.
  co_await platform::WaitUntil([&] { return stored() && *stored() != referenceTime; });
  // The wait ends only when a value is present, so it can be dereferenced here.
  referenceTime = *stored();
}

// The seat is given up with a wreck, and the master clears the vehicles; a step that finds nothing to work
// on ends it.
void RoomMultiplayerMenu::RemoveVehicles() {
  Network& network = Network::Of(world());
  auto detector = VehicleDetector::instance.get();
  if (!detector || !detector->CurrentVehicle) return;
  platform::GameObject& seat = detector->CurrentVehicle->gameObject();
  auto damage = seat.GetComponent<VehicleDamage>();
  if (!damage) return;
  // The damage is dealt before the driver is told to leave, and it is credited to the local
  // player.
  damage->ApplyDamage(kWreckDamage, network.LocalPlayer());
  if (!seat.GetComponent<VehicleBehaviour>() && !seat.GetComponent<HelicopterBehaviour>()) return;
  seat.SendMessage(protocol::message::ExitVehicle);
  // Each driver gives up its own vehicle above; clearing the rest is the master's part, as its
  // destruction reaches everyone.
  if (!network.client().IsMasterClient()) return;
  for (const auto& vehicle : world().FindObjectsOfType<VehicleDamage>(true)) {
    auto view = vehicle->GetComponent<platform::net::NetworkView>();
    // Vehicles placed in the scene are not the network's to destroy.
    if (view && !view->isSceneView()) network.Destroy(vehicle->gameObject());
  }
}

}  // namespace game
