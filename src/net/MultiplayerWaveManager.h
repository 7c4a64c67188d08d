#pragma once
// The online survival waves; here the living bots and zombies the master spawned, which the match manager
// tops up and clears in every mode, and the waves its survival kill text counts.

#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"
#include "singleplayer/Wave.h"

namespace game {

class MultiplayerWaveManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<MultiplayerWaveManager>> instance;

  std::vector<platform::Ref<platform::GameObject>> aiAlive;  // the master's living bots and zombies
  std::vector<Wave> BackUpListZombie;                         // every wave of the match, as it started
  int currentWave = 1;                                        // counted from 1
  int maxAi = 0;                                              // the room's "MaxAiPerPlayer"

  static void Describe(platform::TypeInfo<MultiplayerWaveManager>& t);
  void Awake() override;
};

}  // namespace game
