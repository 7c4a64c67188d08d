#pragma once
// The online survival waves. A wave clock shared by the room through the network time counts down to each
// wave; the master spawns the wave's zombies from the folders under "WaveAI/" up to a cap that grows with the
// players, moves on once a wave is cleared, brings fallen players back at each wave's boundary and announces
// the win after the last one. In every other mode the manager switches itself off, but its list of the
// master's living bots stays in use by the match manager's top-up.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/net/network_view.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/value.h"
#include "platform/world_local.h"
#include "singleplayer/Wave.h"

namespace game {

class MultiplayerWaveManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<MultiplayerWaveManager>> instance;

  std::vector<Wave> zombieWaves;  // the master consumes it: its current wave is always the first
  std::vector<Wave> BackUpListZombie;  // every wave of the match, as it started
  std::vector<platform::Ref<platform::Transform>> waveSpawnPoints;  // shared by the waves
  int timeBetweenWaves = 10;  // seconds from the clock's reference to the wave's start
  int currentWave = 1;        // counted from 1
  double lastTimeWaveEnded = 0;  // the clock's reference: a network time in whole seconds
  int maxAi = 1;
  int maxAILimit = 25;
  std::vector<platform::Ref<platform::GameObject>> aiAlive;  // the master's living bots and zombies
  int aiSpawned = 0;
  int aiRemaining = 0;  // of the current wave, to spawn or alive, as last announced
  bool firedOnce = false;  // the current wave's start was announced
  platform::Ref<platform::AudioClip> startWaveSound;
  platform::Ref<platform::AudioClip> WaveMultiplayerWinSound;
  platform::Ref<platform::ui::Text> timeBetweenWavesCountdownText;
  platform::Ref<platform::ui::Text> waveMessagePopupText;
  platform::Ref<platform::ui::Text> currentWaveText;
  platform::Ref<platform::ui::Text> aiRemainingText;
  platform::Ref<platform::ui::Text> survivorsAliveText;
  platform::Ref<platform::ui::Text> spectatorsText;
  platform::Ref<platform::ui::Text> killsText;
  platform::Ref<platform::GameObject> popup;  // shown when the master client changes

  static void Describe(platform::TypeInfo<MultiplayerWaveManager>& t);
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // On every client, from the match manager's restart: the waves start again from the first.
  void Reset();

  // The remote calls of the match manager's view, taken only from the master.
  void SetMaxAi(int max, const platform::CallInfo& info);
  void init(double time, const platform::CallInfo& info);
  void SetCurrentWave(int wave, double time, const platform::CallInfo& info);
  void SetAiRemaining(int remaining, const platform::CallInfo& info);
  void WaveStarted(int wave, const platform::CallInfo& info);
  void AiSpawned(int viewId, const platform::CallInfo& info);
  void Respawn(const platform::CallInfo& info);
  void GameOver(double sentAt, const platform::CallInfo& info);
  void OnMasterClientSwitched(platform::PlayerId master);

 private:
  bool FromMaster(const platform::CallInfo& info, const char* call) const;
  // Whole seconds of network time, halves to the even second.
  double Now() const;
  // The wave this client announces: the master's first, elsewhere the one of currentWave.
  const Wave* AnnouncedWave() const;
  std::string WaveLine() const;
  void WriteHudLines();
  void AnnounceStart();
  void Spawn();
  bool SpawnOne(Wave& w);
  platform::net::NetworkView* View() const;
  void PlayHere(const platform::Ref<platform::AudioClip>& clip);

  platform::Routine StartUp();
  platform::Routine HidePopup();
};

}  // namespace game
