// The wave clock's physics step: the HUD lines, the countdown, the start of a wave and the master's spawning.

#include <algorithm>
#include <cmath>

#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/net/network.h"
#include "platform/resources.h"

namespace game {

namespace {

using platform::net::Network;

constexpr const char* kResources = "resources/";
constexpr float kPopupSeconds = 2;

void Write(const platform::Ref<platform::ui::Text>& text, const std::string& line) {
  if (text) text->text = line;
}

void Show(const platform::Ref<platform::ui::Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

}  // namespace

// Splits the clock into three phases: countdown, the second in which the wave starts, and the
// running wave. Spawning is reached in the last two and only on the master, while the other
// clients just write the HUD lines.
void MultiplayerWaveManager::FixedUpdate() {
  WriteHudLines();
  auto& client = Network::Of(world()).client();
  bool master = client.IsMasterClient();
  // Rounding to whole seconds lets the equality test below hold for about a second, instead of
  // needing an exact hit. With timeBetweenWaves at 10, elapsed times from 9.5 to 10.5 all round to
  // 10, since halves go to the even number.
  double e = std::nearbyint(client.ServerTime() - lastTimeWaveEnded);
  if (e < timeBetweenWaves) {
    Show(timeBetweenWavesCountdownText, true);
    Write(timeBetweenWavesCountdownText,
          "The next wave begins in " + std::to_string(timeBetweenWaves - static_cast<int>(e)) + " seconds.");
    // The master leaves here during the countdown, so no zombie spawns before the wave starts.
    if (master) return Write(currentWaveText, WaveLine());
  } else if (e == timeBetweenWaves) {
    AnnounceStart();
  } else {
    // Once the start second is past, the flag is cleared so that the next wave can be announced.
    firedOnce = false;
  }
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!master || (manager && manager->roundEnded)) {
    Write(aiRemainingText, "Ai remaining: " + std::to_string(aiRemaining));
    Write(currentWaveText, WaveLine());
    return;
  }
  Spawn();
}

void MultiplayerWaveManager::WriteHudLines() {
  auto& network = Network::Of(world());
  auto survivors = WaveHumanSpectatorManager::instance.get();
  // Without a spectator manager nobody counts as living, so the whole room is shown as spectators.
  int living = survivors ? static_cast<int>(survivors->players.size()) : 0;
  int players = static_cast<int>(network.Players().size());
  Write(survivorsAliveText, "Survivors alive: " + std::to_string(living));
  // Everybody in the room who has no living character watches.
  Write(spectatorsText, "Spectators alive: " + std::to_string(std::max(players - living, 0)));
  const auto* local = network.client().LocalPlayer();
  int kills = local ? local->properties.Get<int>(protocol::player::Kills).value_or(0) : 0;
  Write(killsText, "Kills: " + std::to_string(kills));
}

// Every step of the wave's first second passes here; the wave is announced on the first of them.
void MultiplayerWaveManager::AnnounceStart() {
  Show(timeBetweenWavesCountdownText, false);
  Write(currentWaveText, WaveLine());
  // The lines above are rewritten on each step of the start second. What follows sends calls and
  // plays a sound, so it must run once per wave.
  if (firedOnce) return;
  firedOnce = true;
  auto view = View();
  if (Network::Of(world()).client().IsMasterClient() && view) {
    // Only the first wave brings players back from here. At later boundaries Spawn sends
    // RespawnViaServer when the previous wave is cleared.
    if (currentWave == 1) protocol::Respawn.Send(*view);
    protocol::WaveStarted.Send(*view, currentWave);
  }
  if (const Wave* wave = AnnouncedWave()) {
    Write(waveMessagePopupText, wave->msg);
    Show(waveMessagePopupText, true);
    StartRoutine(HidePopup());
  }
  PlayHere(startWaveSound);
}

platform::Routine MultiplayerWaveManager::HidePopup() {
  co_await platform::WaitForSecondsRealtime(kPopupSeconds);
  Show(waveMessagePopupText, false);
}

// Runs on the master and adds at most one zombie per physics step, so a large wave fills up over
// several steps. It also notices when the wave is cleared and moves the match on.
void MultiplayerWaveManager::Spawn() {
  auto settings = ConnectMenu::instance.get();
  int perPlayer = settings ? settings->maxAi : 0;
  // With 4 per player, 3 players give a cap of 12, while 10 players would give 40 and are held to
  // a maxAILimit of 25.
  maxAi = std::min(maxAILimit, perPlayer * static_cast<int>(Network::Of(world()).Players().size()));
  if (static_cast<int>(aiAlive.size()) >= maxAi || zombieWaves.empty()) return;
  Wave& w = zombieWaves.front();
  // A spawn moves one from numberToSpawn to aiAlive and leaves the sum alone: 5 to spawn and 3
  // alive make 8, then 4 and 4. The sum falls when an entry leaves aiAlive.
  int remaining = w.numberToSpawn + static_cast<int>(aiAlive.size());
  auto view = View();
  // Sent only when the total differs from the last announced one, not on every physics step.
  if (remaining != aiRemaining) {
    Write(aiRemainingText, "Ai remaining: " + std::to_string(remaining));
    if (view) protocol::SetAiRemaining.Send(*view, remaining);
  }
  if (remaining > 0) {
    // With nothing left to spawn but some still alive, the step just waits for aiAlive to empty.
    if (w.numberToSpawn > 0) SpawnOne(w);
    return;
  }
  // The wave is cleared.
  zombieWaves.erase(zombieWaves.begin());
  // The erase destroyed the element that w refers to, so w must not be used from here on.
  if (!view) return;
  if (zombieWaves.empty()) {
    protocol::GameOver.Send(*view, Network::Of(world()).client().ServerTime());
    return;
  }
  // The rounded time travels with the wave number and serves as the reference from which the next
  // countdown is measured.
  protocol::SetCurrentWave.Send(*view, currentWave + 1, Now());
  protocol::RespawnViaServer.Send(*view);
  PlayHere(startWaveSound);
}

// Every check comes before the counts change, so a false return leaves numberToSpawn as it was and
// a later step tries again.
bool MultiplayerWaveManager::SpawnOne(Wave& w) {
  // Each spawn uses up one point, so no point repeats until all have served. With 4 points, the
  // fifth zombie finds the list empty and starts again from the shared one.
  if (w.spawnPoints.empty()) w.spawnPoints = waveSpawnPoints;
  std::vector<SplitAiFolders> folders = w.SplitFolders();
  if (folders.empty() || w.spawnPoints.empty()) return false;
  auto& random = world().random();
  const std::string& folder = random.Pick(folders).Folder;
  auto templates = world().resources().LoadAll<platform::Template>(protocol::kWaveAi + folder);
  if (templates.empty()) {
    world().log().Error("MultiplayerWaveManager: no zombie in \"" + std::string(protocol::kWaveAi) + folder + "\"");
    return false;
  }
  const std::string& path = random.Pick(templates)->path();
  int point = random.Range(0, static_cast<int>(w.spawnPoints.size()));
  platform::Ref<platform::Transform> at = w.spawnPoints[static_cast<size_t>(point)];
  // The path must begin with the prefix because Instantiate is given the rest of it:
  // "resources/WaveAI/x" becomes "WaveAI/x".
  if (!at || !path.starts_with(kResources)) return false;
  auto zombie = Network::Of(world()).Instantiate(path.substr(std::string(kResources).size()), at->position(),
                                                 platform::kIdentity);
  if (!zombie) return false;
  aiAlive.push_back(zombie);
  ++aiSpawned;
  --w.numberToSpawn;
  w.spawnPoints.erase(w.spawnPoints.begin() + point);
  if (auto view = View(); view && zombie->GetComponent<platform::net::NetworkView>())
    protocol::AiSpawned.Send(*view, zombie->GetComponent<platform::net::NetworkView>()->viewID);
  return true;
}

}  // namespace game
