#pragma once
// A resume record placed in a scene: the match start takes the money, what was already played and what was
// left of the mode from it, and the campaign's Continue takes its limits. It goes when the custom set-up
// menu loads.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace platform {
class Scene;
}

namespace game {

class Save : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Save>> Instance;

  std::string enemyType;
  double spanTime = 0;  // seconds already played
  int maxAi = 0;
  int kills = 0;
  int upgradePoints = 0;
  int numberOfCollectibleObjectsToSpawn = 0;
  int matchTimeInSeconds = 0;
  int aiToKill = 0;
  int killRemain = 0;

  static void Describe(platform::TypeInfo<Save>& t);
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(platform::Scene& scene);
  int sceneLoadedCallback_ = 0;
};

}  // namespace game
