#pragma once
// An in-match buy station; here only what the look input reads, its opening, the closing the HUD asks for and
// the sound a purchase plays.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class MultiplayerBuyGunMenu : public platform::Behaviour {
 public:
  // The last station created.
  static inline platform::WorldLocal<platform::Ref<MultiplayerBuyGunMenu>> Instance;

  platform::Ref<platform::GameObject> buyMenu;
  platform::Ref<platform::AudioClip> m_buySound;  // played by a purchase

  static void Describe(platform::TypeInfo<MultiplayerBuyGunMenu>& t);
  void Awake() override;
  // Shows the panel; the weapon in hand holds its fire and the cursor is free.
  void ShowMenu();
  // Hides the panel and locks the cursor again.
  void HideMenu();
};

}  // namespace game
