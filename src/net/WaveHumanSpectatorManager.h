#pragma once
// The living players of a room; here the list the HUD reads at the end of a survival match.

#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class WaveHumanSpectatorManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WaveHumanSpectatorManager>> instance;

  std::vector<platform::Ref<platform::GameObject>> players;  // the living players' characters

  static void Describe(platform::TypeInfo<WaveHumanSpectatorManager>& t);
  void Awake() override;
};

}  // namespace game
