#pragma once
// A resume record placed in a scene: the match start takes what was already played from it.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class Save : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Save>> Instance;

  std::string enemyType;
  double spanTime = 0;  // seconds already played
  int maxAi = 0;
  int kills = 0;
  int matchTimeInSeconds = 0;
  int aiToKill = 0;
  int killRemain = 0;

  static void Describe(platform::TypeInfo<Save>& t);
  void Awake() override;
};

}  // namespace game
