#pragma once
// The rules of the four offline modes: it keeps the map populated with enemies from the resource folders,
// runs the waves, drives the match clock, counts toward the mode's goal and declares the win. Losing is the
// player's death. The match manager sets it up once per match.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/assets.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "singleplayer/Wave.h"

namespace game {

class SinglePlayerGameManager;

enum class AiSpawnerStates { SpFindObject = 0, SpKillANumberOfZombies = 1, SpTime = 2, SpWave = 3 };

class AiSpawner : public Harrowgate::Utilities::Singleton<AiSpawner> {
 public:
  AiSpawnerStates _state = AiSpawnerStates::SpFindObject;
  int kills = 0;  // enemies killed in this match
  platform::Ref<platform::ui::Text> killsText;
  platform::Ref<platform::GameObject> findObjectModeUI;
  platform::Ref<platform::ui::Text> objectsRemainingText;
  platform::Ref<platform::GameObject> timeModeUI;  // its first child holds the goal line
  platform::Ref<platform::GameObject> killNumberOfAiUI;  // its first child holds the progress line
  platform::Ref<platform::ui::Text> killsToFinishText;
  platform::Ref<platform::GameObject> waveUI;
  platform::Ref<platform::ui::Text> currentWaveText;
  platform::Ref<platform::ui::Text> aiRemainingText;
  platform::Ref<platform::ui::Text> waveMessagePopupText;
  platform::Ref<platform::ui::Text> timeBetweenWavesCountdownText;
  platform::Ref<platform::AudioClip> startWaveSound;
  int timeBetweenWaves = 0;  // seconds of pause before each wave, the first one included
  int matchTimeInSeconds = 120;
  int secondsInBetweenAiSpawn = 0;
  int maxAi = 0;
  std::string enemyType;
  int aiToKill = 0;
  double refTime = 0;  // the clock's origin, whole wall-clock seconds
  std::vector<platform::Ref<platform::GameObject>> aiAlive;
  std::vector<platform::Ref<platform::Transform>> spawnPoints;
  int currentWave = 1;
  std::vector<Wave> zombieWaves;
  std::vector<Wave> humanWaves;
  int aiSpawned = 0;
  double lastTimeWaveEnded = 0;
  bool firedOnce = false;  // the current wave was announced
  std::vector<platform::Ref<platform::Transform>> waveSpawnPoints;
  bool initalized = false;

  static void Describe(platform::TypeInfo<AiSpawner>& t);
  void Start() override;
  void Update() override;

  AiSpawnerStates state() const { return _state; }
  // Enemies created in this match and no longer alive.
  int Killed() const { return aiSpawned - AliveCount(); }
  // Configures the match: "MaxAi", "EnemyType", "AiToKill" and "Match time" (seconds) as decimal text.
  void SetGameMode(const std::string& gameMode, const std::map<std::string, std::string>& options);
  void HideWavePopupMessage();
  // Waits whole seconds of real time, one per step, then calls back: 2 waits 2 s, 2.5 waits 3 s.
  static platform::Routine WaitForSecondsRealtime(float seconds, std::function<void()> callback);

 private:
  std::vector<Wave>& Waves();
  int AliveCount() const { return static_cast<int>(aiAlive.size()); }
  void ShowClock(double seconds);
  void KillModeStep();
  void TimeModeStep(double now);
  void SpawningStep();
  platform::Routine SpawnAttempt();
  void WaveStep(double now);
  void AnnounceWave(Wave& wave);
  void EndWave(Wave& wave, double now);
  void SpawnFromWave(Wave& wave);
  void WriteWaveNumber();
  void Win();
  void ReportNoPoints();

  double elapsed_ = 0;     // the time mode's clock in the last frame it ran
  int waitingAttempts_ = 0;  // attempts waiting for their spawn point to clear
  bool reportedNoPoints_ = false;
};

}  // namespace game
