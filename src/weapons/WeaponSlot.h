#pragma once
// One weapon tile of the lobby's loadout panel and of the in-match gun shops. In the lobby a click equips the
// weapon or takes it out of the loadout, within the loadout's bounds and the weapon's level, and stores the
// choice; in a survival room and in single-player maps the tile sells the weapon for match money.

#include "core/Weapon.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace game {

class WeaponSlot : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  static constexpr const char* kLobbyScene = "Main";
  static constexpr const char* kPresetKey = "weaponPreset";
  static constexpr const char* kFirstPreset = "[WEP3]";
  static constexpr int kLeastLoadoutToRemove = 5;
  static constexpr int kLobbyCleanUpEntry = 3;  // the loadout's fourth entry

  int WeaponId = 0;  // the weapon's index in the catalogue
  Weapon weapon;     // none while its name is empty
  int price = 0;
  platform::Ref<platform::ui::Text> priceText;
  platform::Ref<platform::ui::RawImage> Ico;
  platform::Ref<platform::ui::Image> selectedImg;
  platform::ui::Sprite selected;
  platform::ui::Sprite unselected;
  platform::ui::Sprite locked;
  bool IsSelected = false;  // the weapon is in the loadout

  static void Describe(platform::TypeInfo<WeaponSlot>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData&) override { Click(); }
  void Click();

  // "loadoutslot_<id>": the catalogue index equipped in the lobby, or -1.
  static std::string SlotKey(int weaponId);

 private:
  int RequiredLevel() const;
  bool InLoadout(const std::vector<Weapon>& loadout) const;
  void CleanUpRoomLoadout(std::vector<Weapon>& loadout);
  void Remove(std::vector<Weapon>& loadout);
  void Buy(std::vector<Weapon>& loadout);
  void Equip(std::vector<Weapon>& loadout);
  bool InLobby() const;
};

}  // namespace game
