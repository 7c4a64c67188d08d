/*
 * Keeps the state of a survival match's waves alike on the clients of a room. The master sends
 * remote calls and each receiver drops a call that is not from the master before touching
 * anything. Start prepares the wave list, then StartUp waits for the network clock before the
 * master's init sets the first wave and its time. The master works from the front of its list
 * while the others index theirs by currentWave, so a client that becomes master must first cut its
 * list to match.
 */
#include "net/MultiplayerWaveManager.h"

#include <algorithm>
#include <cmath>

#include "account/Authentication.h"
#include "core/Audio.h"
#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveZombieSpectatorManager.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"

namespace game {

namespace {

using platform::net::Network;

constexpr double kStaleWin = 5;  // a win announced longer ago than this reaches a joiner too late

}  // namespace

void MultiplayerWaveManager::Describe(platform::TypeInfo<MultiplayerWaveManager>& t) {
  using M = MultiplayerWaveManager;
  // The remote calls are registered under the same protocol constants they are sent with, so both
  // ends keep one name.
  t.field("zombieWaves", &M::zombieWaves)
      .field("waveSpawnPoints", &M::waveSpawnPoints)
      .field("timeBetweenWaves", &M::timeBetweenWaves)
      .field("maxAILimit", &M::maxAILimit)
      .field("startWaveSound", &M::startWaveSound)
      .field("WaveMultiplayerWinSound", &M::WaveMultiplayerWinSound)
      .field("timeBetweenWavesCountdownText", &M::timeBetweenWavesCountdownText)
      .field("waveMessagePopupText", &M::waveMessagePopupText)
      .field("currentWaveText", &M::currentWaveText)
      .field("aiRemainingText", &M::aiRemainingText)
      .field("survivorsAliveText", &M::survivorsAliveText)
      .field("spectatorsText", &M::spectatorsText)
      .field("killsText", &M::killsText)
      .field("popup", &M::popup)
      .message(protocol::SetMaxAi.name, &M::SetMaxAi)
      .message(protocol::init.name, &M::init)
      .message(protocol::SetCurrentWave.name, &M::SetCurrentWave)
      .message(protocol::SetAiRemaining.name, &M::SetAiRemaining)
      .message(protocol::WaveStarted.name, &M::WaveStarted)
      .message(protocol::AiSpawned.name, &M::AiSpawned)
      .message(protocol::Respawn.name, &M::Respawn)
      .message(protocol::GameOver.name, &M::GameOver)
      .message(platform::net::kOnMasterClientSwitched, &M::OnMasterClientSwitched);
}
PLATFORM_COMPONENT(MultiplayerWaveManager);

void MultiplayerWaveManager::Awake() { instance = Self<MultiplayerWaveManager>(); }

// After the match manager's start, which takes the room's settings.
void MultiplayerWaveManager::Start() {
  auto& client = Network::Of(world()).client();
  auto settings = ConnectMenu::instance.get();
  // Sent ahead of the mode test below, so the limit reaches rooms of other modes too.
  if (client.InRoom() && client.IsMasterClient() && settings)
    if (auto view = View()) protocol::SetMaxAi.Send(*view, settings->maxAi);
  if (!client.InRoom() || !room::IsMode(world(), protocol::mode::Survival)) return SetEnabled(false);
  for (const Wave& wave : zombieWaves)
    if (wave.SplitFolders().empty())
      world().log().Error("MultiplayerWaveManager: the wave \"" + wave.msg + "\" names no folder, so it never ends");
  // The full list is kept apart because the working one is used up on the master. Its size also
  // serves as the number of waves in WaveLine and in the range check of SetCurrentWave.
  BackUpListZombie = zombieWaves;
  for (Wave& wave : zombieWaves) wave.spawnPoints = waveSpawnPoints;
  StartRoutine(StartUp());
}

platform::Routine MultiplayerWaveManager::StartUp() {
  // The network time reads 0 until the first exchange with the server.
  while (Now() == 0) co_await platform::WaitForSeconds(1);
  // Asked again because the wait may have lasted seconds, in which the room can have changed.
  if (!room::IsMode(world(), protocol::mode::Survival)) {
    SetEnabled(false);
    co_return;
  }
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
  if (Network::Of(world()).client().IsMasterClient())
    if (auto view = View()) protocol::init.Send(*view, Now());
}

// Puts back the full wave list and the spawn count for a new match; the wave number and the clock
// follow when the master's init arrives.
void MultiplayerWaveManager::Reset() {
  zombieWaves = BackUpListZombie;
  aiSpawned = 0;
  // Only the master restarts the clock: a joiner's own restart must not reset the room's.
  if (Network::Of(world()).client().IsMasterClient())
    if (auto view = View()) protocol::init.Send(*view, Now());
}

// Server time in whole seconds: 12.4 becomes 12 and 12.6 becomes 13. A time under half a second
// also reads 0, which StartUp takes as no time yet and waits once more.
double MultiplayerWaveManager::Now() const { return std::nearbyint(Network::Of(world()).client().ServerTime()); }

platform::net::NetworkView* MultiplayerWaveManager::View() const {
  return GetComponent<platform::net::NetworkView>().get();
}

void MultiplayerWaveManager::PlayHere(const platform::Ref<platform::AudioClip>& clip) {
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, 1, transform().position());
}

// In wave 3 the master finds it at the front of its shortened list, the others at index 2 of their
// full one. Null when the list is empty or the number lies outside it, so callers must test the
// result.
const Wave* MultiplayerWaveManager::AnnouncedWave() const {
  if (Network::Of(world()).client().IsMasterClient()) return zombieWaves.empty() ? nullptr : &zombieWaves.front();
  int index = currentWave - 1;
  return index >= 0 && index < static_cast<int>(zombieWaves.size()) ? &zombieWaves[static_cast<size_t>(index)] : nullptr;
}

std::string MultiplayerWaveManager::WaveLine() const {
  // The total comes from the backup, as the working list shrinks: the second of ten waves reads
  // "Wave#: 2/10" to the end.
  return "Wave#: " + std::to_string(currentWave) + "/" + std::to_string(BackUpListZombie.size());
}

// ---- receivers

bool MultiplayerWaveManager::FromMaster(const platform::CallInfo& info, const char* call) const {
  // Judged by the sender in the call's own information, not by an argument; a refused call is
  // logged by name and changes nothing.
  if (Network::Of(world()).IsMaster(info.sender)) return true;
  world().log().Error(std::string("MultiplayerWaveManager: dropped \"") + call + "\" from actor " +
                      std::to_string(info.sender.actor) + ", who is not the master");
  return false;
}

void MultiplayerWaveManager::SetMaxAi(int max, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::SetMaxAi.name)) return;
  // With a limit of 30, a request for 50 gives 30 and one for -1 gives 0. The limit itself must
  // not be negative, as std::clamp needs its bounds in order. The settings receive the clamped
  // number too.
  max = std::clamp(max, 0, maxAILimit);
  maxAi = max;
  if (auto settings = ConnectMenu::instance.get()) settings->maxAi = max;
}

void MultiplayerWaveManager::init(double time, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::init.name)) return;
  currentWave = 1;
  // The master's time is stored, not the moment of arrival, so clients with different delays
  // measure the pause from the same point.
  lastTimeWaveEnded = time;
}

void MultiplayerWaveManager::SetCurrentWave(int wave, double time, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::SetCurrentWave.name)) return;
  // With ten waves, 0 and 11 are refused and the old number stays. The number is later turned into
  // a list index and shown to the player.
  if (wave < 1 || wave > static_cast<int>(BackUpListZombie.size()))
    return world().log().Error("MultiplayerWaveManager: there is no wave " + std::to_string(wave));
  currentWave = wave;
  lastTimeWaveEnded = time;
  if (auto music = GetComponent<platform::AudioSource>()) music->Stop();
}

void MultiplayerWaveManager::SetAiRemaining(int remaining, const platform::CallInfo& info) {
  if (FromMaster(info, protocol::SetAiRemaining.name)) aiRemaining = remaining;
}

void MultiplayerWaveManager::WaveStarted(int, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::WaveStarted.name)) return;
  auto music = GetComponent<platform::AudioSource>();
  // The wave is chosen by this client's current number, so SetCurrentWave has to be handled before
  // the call that starts the wave.
  const Wave* wave = AnnouncedWave();
  if (!music || !wave) return;
  music->Stop();
  music->clip = wave->sound;
  music->Play();
}

void MultiplayerWaveManager::AiSpawned(int viewId, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::AiSpawned.name)) return;
  if (auto zombies = WaveZombieSpectatorManager::instance.get()) zombies->ZombieSpawned(viewId);
}

void MultiplayerWaveManager::Respawn(const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::Respawn.name)) return;
  auto manager = RoomMultiplayerMenu::instance.get();
  // Whoever still has a character keeps it; only players without one are brought back, always on
  // the first team.
  if (!manager || manager->Player()) return;
  manager->SpawnPlayer(manager->team_1.teamName);
  gameObject().SendMessage(protocol::message::PlayerJoinedTeam, manager->team_1.teamName);
}

// Shows the win on this client, asks the manager for a restart and credits the account. A win sent
// at 100 is still accepted at 105 and ignored at 105.1, measured on the unrounded server time.
void MultiplayerWaveManager::GameOver(double sentAt, const platform::CallInfo& info) {
  if (!FromMaster(info, protocol::GameOver.name)) return;
  // Buffered for whoever is in the room when it is sent; a later joiner did not play that match.
  if (Network::Of(world()).client().ServerTime() - sentAt > kStaleWin) return;
  if (auto music = GetComponent<platform::AudioSource>()) music->Stop();
  auto manager = RoomMultiplayerMenu::instance.get();
  if (manager) manager->roundEnded = true;
  PlayHere(WaveMultiplayerWinSound);
  if (auto hud = IngameInterface::instance.get()) {
    if (hud->WinScreen) hud->WinScreen->SetActive(true);
    if (hud->WinText) hud->WinText->text = "Your Team Won!";
    if (hud->WinMatch) hud->WinMatch->SetActive(true);
  }
  if (manager) manager->Restart(5);
  if (auto auth = Authentication::instance.get(); auth && auth->MyAccount) {
    Account& account = *auth->MyAccount;
    // Comes after the age test above, so a late joiner is not credited with a win.
    account.gamesWon(account.gamesWon() + 1);
    account.gameWin(account.gameWin() + 1);
  }
}

void MultiplayerWaveManager::OnMasterClientSwitched(platform::PlayerId) {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager || manager->gameMode != protocol::mode::Survival) return;
  // Shown on each client in a survival match; what follows is only for the new master.
  if (popup) popup->SetActive(true);
  if (!Network::Of(world()).client().IsMasterClient()) return;
  // This client's list was never consumed: its current wave becomes the first, spawned again in full.
  int done = std::clamp(currentWave - 1, 0, static_cast<int>(zombieWaves.size()));
  zombieWaves.erase(zombieWaves.begin(), zombieWaves.begin() + done);
  // Sent once the list is cut, with the present time, so the pause before the repeated wave starts
  // afresh for the whole room and its music stops.
  if (auto view = View()) protocol::SetCurrentWave.Send(*view, currentWave, Now());
}

}  // namespace game
