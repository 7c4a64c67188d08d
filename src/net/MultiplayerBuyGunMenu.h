#pragma once
// An in-match buy station; here only what the look input reads.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class MultiplayerBuyGunMenu : public platform::Behaviour {
 public:
  // The last station created.
  static inline platform::WorldLocal<platform::Ref<MultiplayerBuyGunMenu>> Instance;

  platform::Ref<platform::GameObject> buyMenu;

  static void Describe(platform::TypeInfo<MultiplayerBuyGunMenu>& t);
  void Awake() override;
};

}  // namespace game
