// How the offline spawner fills the map: one enemy per frame up to the limit in the first three modes, and
// the waves with their countdown, announcement and clearing in the fourth.

#include "core/Audio.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/audio.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/resources.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"

namespace game {

namespace {

const platform::vec3 kParked{0, -1000, 0};  // where a new enemy waits, switched off, before it is placed
constexpr float kWavePopupSeconds = 2;

// A uniformly chosen template of one uniformly chosen folder under "WaveAI/"; none when there is nothing.
platform::Ref<platform::Template> PickTemplate(platform::World& world, const std::vector<SplitAiFolders>& folders) {
  if (folders.empty()) return nullptr;
  const std::string& folder = world.random().Pick(folders).Folder;
  auto templates = world.resources().LoadAll<platform::Template>("WaveAI/" + folder);
  if (templates.empty()) return nullptr;
  return world.random().Pick(templates);
}

void Say(const platform::Ref<platform::ui::Text>& text, const std::string& line) {
  if (!text) return;
  text->text = line;
  text->gameObject().SetActive(true);
}

}  // namespace

void AiSpawner::SpawningStep() {
  if (AliveCount() >= maxAi) return;
  spawnPoints = waveSpawnPoints;
  // While an attempt waits for its point to clear it tries again itself.
  if (waitingAttempts_ == 0) StartRoutine(SpawnAttempt());
  if (_state == AiSpawnerStates::SpKillANumberOfZombies && killsToFinishText)
    killsToFinishText->text = "Kill " + std::to_string(aiToKill - aiSpawned + maxAi) + " to finish this mission";
}

void AiSpawner::ReportNoPoints() {
  if (reportedNoPoints_) return;
  reportedNoPoints_ = true;
  world().log().Error("AiSpawner: the map has no enemy spawn points");
}

platform::Routine AiSpawner::SpawnAttempt() {
  if (AliveCount() >= maxAi) co_return;
  auto settings = ConnectMenu::instance.get();
  if (!settings) co_return;
  auto chosen = PickTemplate(world(), SplitFolderList(settings->aiFolders));
  if (!chosen) co_return;
  if (spawnPoints.empty()) {
    ReportNoPoints();
    co_return;
  }
  auto picked = world().random().Pick(spawnPoints);
  if (!picked) co_return;
  platform::vec3 point = picked->position();
  for (const auto& alive : aiAlive) {
    if (!alive) continue;
    auto agent = alive->GetComponentInChildren<platform::NavMeshAgent>(true);
    if (agent && agent->radius > platform::math::Distance(alive->transform().position(), point)) {
      ++waitingAttempts_;
      co_await platform::WaitForFixedUpdate();
      --waitingAttempts_;
      StartRoutine(SpawnAttempt());
      co_return;
    }
  }
  auto& created = world().Instantiate(*chosen, kParked, platform::kIdentity);
  platform::Ref<platform::GameObject> enemy(created);
  created.SetActive(false);
  aiAlive.push_back(enemy);
  aiSpawned += 1;
  co_await platform::WaitForSeconds(static_cast<float>(secondsInBetweenAiSpawn));
  if (!enemy) co_return;
  enemy->transform().SetPosition(point);
  enemy->SetActive(true);
}

void AiSpawner::WaveStep(double now) {
  std::vector<Wave>& waves = Waves();
  double t = Whole(now - lastTimeWaveEnded);
  if (t < timeBetweenWaves) {
    Say(timeBetweenWavesCountdownText,
        "The next wave begins in " + std::to_string(timeBetweenWaves - static_cast<int>(t)) + " seconds.");
    return;
  }
  if (t == timeBetweenWaves && !waves.empty()) AnnounceWave(waves.front());
  if (t > timeBetweenWaves) firedOnce = false;
  if (AliveCount() >= maxAi || waves.empty()) return;

  Wave& wave = waves.front();
  if (aiRemainingText) aiRemainingText->text = "Ai remaining: " + std::to_string(wave.numberToSpawn + AliveCount());
  if (wave.numberToSpawn + AliveCount() == 0) {
    EndWave(wave, now);
  } else if (wave.numberToSpawn > 0) {
    SpawnFromWave(wave);
  }
}

void AiSpawner::AnnounceWave(Wave& wave) {
  if (timeBetweenWavesCountdownText) timeBetweenWavesCountdownText->gameObject().SetActive(false);
  WriteWaveNumber();
  // Every frame of the announcement second passes here; the announcement itself happens once.
  if (firedOnce) return;
  firedOnce = true;
  Say(waveMessagePopupText, wave.msg);
  StartRoutine(WaitForSecondsRealtime(kWavePopupSeconds, [this] { HideWavePopupMessage(); }));
  if (auto room = RoomMultiplayerMenu::instance.get())
    if (auto music = room->GetComponent<platform::AudioSource>()) {
      music->clip = wave.sound;
      music->Play();
    }
  if (auto audio = Audio::instance.get()) audio->PlaySound(startWaveSound, 1, transform().position());
}

void AiSpawner::EndWave(Wave& wave, double now) {
  std::vector<Wave>& waves = Waves();
  waves.erase(waves.begin() + (&wave - waves.data()));
  if (waves.empty()) {
    Win();
    return;
  }
  currentWave += 1;
  if (enemyType != "Zombies") {
    lastTimeWaveEnded = now;
    return;
  }
  lastTimeWaveEnded = Whole(now);
  if (auto audio = Audio::instance.get()) audio->PlaySound(startWaveSound, 1, transform().position());
  if (auto room = RoomMultiplayerMenu::instance.get())
    if (auto music = room->GetComponent<platform::AudioSource>()) music->Stop();
}

void AiSpawner::SpawnFromWave(Wave& wave) {
  if (wave.spawnPoints.empty()) wave.spawnPoints = waveSpawnPoints;
  if (wave.spawnPoints.empty()) {
    ReportNoPoints();
    return;
  }
  auto chosen = PickTemplate(world(), wave.SplitFolders());
  if (!chosen) return;
  size_t index = static_cast<size_t>(world().random().Range(0, static_cast<int>(wave.spawnPoints.size())));
  auto point = wave.spawnPoints[index];
  wave.spawnPoints.erase(wave.spawnPoints.begin() + static_cast<long>(index));
  if (!point) return;
  aiAlive.emplace_back(world().Instantiate(*chosen, point->position(), platform::kIdentity));
  aiSpawned += 1;
  wave.numberToSpawn -= 1;
}

}  // namespace game
