// How the offline spawner fills the map: one enemy per frame up to the limit in the first three modes, and
// the waves with their countdown, announcement and clearing in the fourth.

#include <algorithm>

#include "core/Audio.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/resources.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"

namespace game {

namespace {

const platform::vec3 kParked{0, -1000, 0};  // where a new enemy waits, switched off, before it is placed
constexpr float kWavePopupSeconds = 2;
// Closer than this, an enemy that appears where the player has a clear view of it pops up before his eyes.
constexpr float kSightRange = 20;
// Where the player's eye looks at a standing enemy: its chest and its head.
constexpr float kSightHeights[] = {1.2f, 1.7f};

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

// Characters come and go, the player among them: only the map itself hides an enemy from him.
bool HidesFromPlayer(const platform::RaycastHit& hit) {
  if (!hit.root || hit.rigidbody) return false;
  const platform::GameObject& owner = hit.root->gameObject();
  return !owner.GetComponentInChildren<platform::CharacterController>(true) &&
         !owner.GetComponentInChildren<platform::NavMeshAgent>(true);
}

// Whether an enemy may appear at `point`: not inside the player, and not within close range of him with
// nothing between his eyes and it. Without a player anywhere will do.
bool OutOfSight(platform::World& world, platform::vec3 point) {
  auto player = world.FindWithTag("Player");
  if (!player) return true;
  platform::GameObject& body = player->transform().root().gameObject();
  auto capsule = body.GetComponentInChildren<platform::CharacterController>();
  platform::vec3 feet = body.transform().position();
  platform::vec3 apart = point - feet;
  apart.y = 0;
  float distance = glm::length(apart);
  if (distance <= (capsule ? capsule->radius : 0.5f)) return false;
  if (distance >= kSightRange) return true;
  auto view = body.GetComponentInChildren<platform::Camera>();
  platform::vec3 eye = view ? view->transform().position() : feet + platform::vec3(0, 1.6f, 0);
  auto& physics = world.system<platform::PhysicsWorld>();
  for (float height : kSightHeights) {
    platform::vec3 ray = point + platform::vec3(0, height, 0) - eye;
    auto hits = physics.RaycastAll(eye, glm::normalize(ray), glm::length(ray));
    bool hidden = std::any_of(hits.begin(), hits.end(), HidesFromPlayer);
    if (!hidden) return false;
  }
  return true;
}

// The points of `points` an enemy may appear at now.
std::vector<size_t> HiddenPoints(platform::World& world, const std::vector<platform::Ref<platform::Transform>>& points) {
  std::vector<size_t> hidden;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] && OutOfSight(world, points[i]->position())) hidden.push_back(i);
  return hidden;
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
  // Points in the player's face are left out; with none left the attempt waits for him to move.
  auto hidden = HiddenPoints(world(), spawnPoints);
  if (hidden.empty()) {
    ++waitingAttempts_;
    co_await platform::WaitForFixedUpdate();
    --waitingAttempts_;
    StartRoutine(SpawnAttempt());
    co_return;
  }
  platform::vec3 point = spawnPoints[world().random().Pick(hidden)]->position();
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
  // The player may have come up to the point meanwhile: then another out of his sight, or a wait.
  while (!OutOfSight(world(), point)) {
    auto others = HiddenPoints(world(), spawnPoints);
    if (!others.empty()) {
      point = spawnPoints[world().random().Pick(others)]->position();
      break;
    }
    co_await platform::WaitForFixedUpdate();
    if (!enemy) co_return;
  }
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
  // Points in the player's face are left out; when only such points are left the wave's list is used up.
  auto hidden = HiddenPoints(world(), wave.spawnPoints);
  if (hidden.empty()) {
    wave.spawnPoints = waveSpawnPoints;
    hidden = HiddenPoints(world(), wave.spawnPoints);
    if (hidden.empty()) return;
  }
  size_t index = world().random().Pick(hidden);
  auto point = wave.spawnPoints[index];
  wave.spawnPoints.erase(wave.spawnPoints.begin() + static_cast<long>(index));
  if (!point) return;
  aiAlive.emplace_back(world().Instantiate(*chosen, point->position(), platform::kIdentity));
  aiSpawned += 1;
  wave.numberToSpawn -= 1;
}

}  // namespace game
