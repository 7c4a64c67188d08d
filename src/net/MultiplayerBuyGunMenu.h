#pragma once
// The weapon station of a map: it opens the match manager's weapon panel, whose tiles make the purchase.

#include <cstdint>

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
  void Start() override;
  void Update() override;
  // Shows the panel; the weapon in hand holds its fire and the cursor is free.
  void ShowMenu();
  // The weapon in hand may fire again, the panel hides and the cursor is locked.
  void HideMenu();

 private:
  // The frame the panel was opened in: the E that opened it offline must not close it again.
  uint64_t openedFrame_ = UINT64_MAX;
};

}  // namespace game
