#pragma once
// The health, ammunition and grenade station of a map: its panel is the match manager's, its buttons call the
// three purchases, paid with the match money of the room or of the offline match.

#include <cstdint>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class MultiplayerBuyAmmoAndHp : public platform::Behaviour {
 public:
  // The last station created.
  static inline platform::WorldLocal<platform::Ref<MultiplayerBuyAmmoAndHp>> Instance;

  platform::Ref<platform::GameObject> buyMenu;
  platform::Ref<platform::ui::Text> healthPriceText;  // found inside the panel when the scene starts
  platform::Ref<platform::ui::Text> ammoPriceText;
  platform::Ref<platform::ui::Text> nadePriceText;
  int m_costOfHp = 0;
  int m_costOfAmmo = 0;
  int m_costOfNades = 0;
  platform::Ref<platform::AudioClip> m_buySound;
  int maxNades = 6;

  static void Describe(platform::TypeInfo<MultiplayerBuyAmmoAndHp>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  // Shows the panel; the weapon in hand holds its fire and the cursor is free.
  void ShowMenu();
  // The weapon in hand may fire again, the panel hides and the cursor is locked.
  void HideMenu();
  void BuyHp();
  void BuyAmmo();
  void BuyNades();

 private:
  int Money() const;
  void Pay(int cost);
  void PlayBuySound();
  // The frame the panel was opened in: the E that opened it offline must not close it again.
  uint64_t openedFrame_ = UINT64_MAX;
};

}  // namespace game
