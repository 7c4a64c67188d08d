/*
 * Draws the weapon HUD from the inventory held by the WeaponManager under the same root. Start
 * borrows the grid and the text from the match manager, if there is one, and then builds the
 * slots. SetGuns rebuilds them whole, SetGunColor and FixedUpdate only move the selection marker,
 * and Update keeps the ammunition text current. These all do nothing outside Player mode.
 */
#include "hud/AmmoDisplay.h"

#include <string>
#include <vector>

#include "core/GameResources.h"
#include "hud/OwnCharacter.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"

PLATFORM_ENUM_NAMES(game::AmmoDisplayMode, "Player", "Vehicle");

namespace game {

namespace {

platform::ui::Image* ImageOn(platform::GameObject& object) { return object.GetComponent<platform::ui::Image>().get(); }

// Returns null both for a missing child and for one without an image, so callers need a single
// check.
platform::ui::Image* ChildImage(platform::GameObject& slot, int child) {
  return child < slot.transform().childCount() ? ImageOn(slot.transform().GetChild(child).gameObject()) : nullptr;
}

constexpr int kIcon = 0;
constexpr int kMarker = 1;

// Guns with magazines read as rounds left, then clips: 30 rounds and 4 clips give "30 | 4".
// Grenades show a bare count, and the knife an infinity sign.
std::string AmmunitionText(const WeaponScript& weapon) {
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      return std::to_string(weapon.machineGun.bulletsLeft) + " | " + std::to_string(weapon.machineGun.clips);
    case gunType::SHOTGUN:
      return std::to_string(weapon.ShotGun.bulletsLeft) + " | " + std::to_string(weapon.ShotGun.clips);
    case gunType::GRENADE_LAUNCHER:
      return std::to_string(weapon.grenadeLauncher.ammoCount);
    case gunType::KNIFE:
      return "\u221E";
  }
  return {};
}

}  // namespace

void AmmoDisplay::Describe(platform::TypeInfo<AmmoDisplay>& t) {
  t.field("weaponSlotTemplate", &AmmoDisplay::weaponSlotTemplate)
      .field("mode", &AmmoDisplay::mode)
      .field("weaponSelectedSprite", &AmmoDisplay::weaponSelectedSprite)
      .field("weaponNotSelectedSprite", &AmmoDisplay::weaponNotSelectedSprite);
}
PLATFORM_COMPONENT(AmmoDisplay);

void AmmoDisplay::Awake() {
  // Only the display on the player's own character is published, so other characters' copies do
  // not replace it.
  if (OnOwnCharacter(*this)) instance = Self<AmmoDisplay>();
  // Searched from the root with inactive objects included, so a hidden weapon holder is found too.
  weaponManager = transform().root().gameObject().GetComponentInChildren<WeaponManager>(true);
}

void AmmoDisplay::Start() {
  if (auto manager = RoomMultiplayerMenu::instance.get()) {
    weaponsAvailableGrid = manager->weaponsAvailableGrid;
    ammoText = manager->ammoText;
  }
  // Must follow the lines above, as SetGuns returns at once without a grid.
  SetGuns();
}

platform::GameObject* AmmoDisplay::Slot(int i) const {
  // Any index outside the grid gives null, which lets Mark ignore slots that do not exist.
  if (!weaponsAvailableGrid || i < 0 || i >= weaponsAvailableGrid->transform().childCount()) return nullptr;
  return &weaponsAvailableGrid->transform().GetChild(i).gameObject();
}

void AmmoDisplay::Mark(int i, const platform::ui::Sprite& marker) const {
  platform::GameObject* slot = Slot(i);
  if (!slot) return;
  if (auto* background = ImageOn(*slot)) background->color = kSlotColor;
  if (auto* image = ChildImage(*slot, kMarker)) image->sprite = marker;
}

void AmmoDisplay::SetGuns() {
  if (mode != AmmoDisplayMode::Player || !weaponsAvailableGrid || !weaponManager) return;
  auto& grid = weaponsAvailableGrid->transform();
  // The slots are gathered first, so destroying them cannot disturb the walk over the grid's
  // children.
  std::vector<platform::GameObject*> old;
  for (int i = 0; i < grid.childCount(); ++i) old.push_back(&grid.GetChild(i).gameObject());
  for (auto* slot : old) world().Destroy(*slot);
  // Without a template the grid is left empty.
  if (!weaponSlotTemplate) return;

  const auto& all = weaponManager->allWeapons;
  auto resources = GameResources::instance.get();
  // Entries before kFirstGun get no slot. The grid counts from 0, so inventory entry 3 belongs to
  // slot 1.
  for (size_t k = WeaponManager::kFirstGun; k < all.size(); ++k) {
    if (!all[k]) continue;
    auto& slot = world().Instantiate(*weaponSlotTemplate, &grid);
    if (!resources) continue;
    for (const auto& entry : resources->GameWeapons) {
      // The resource list is matched by weapon name; a gun not found there keeps the template's
      // pictures.
      if (entry.Name != all[k]->weaponName) continue;
      if (static_cast<int>(k) == weaponManager->index)
        if (auto* marker = ChildImage(slot, kMarker)) marker->sprite = weaponSelectedSprite;
      if (auto* icon = ChildImage(slot, kIcon)) icon->sprite = platform::ui::Sprite::Of(entry.Icon);
    }
  }
}

void AmmoDisplay::SetGunColor(int i) {
  if (mode != AmmoDisplayMode::Player || !weaponsAvailableGrid) return;
  // Every slot is cleared before one is marked, so an index outside the grid leaves none selected.
  for (int k = 0; k < weaponsAvailableGrid->transform().childCount(); ++k) Mark(k, weaponNotSelectedSprite);
  Mark(i, weaponSelectedSprite);
}

void AmmoDisplay::Update() {
  if (mode != AmmoDisplayMode::Player || !weaponManager) return;
  // The cached weapon is kept while its object is active and looked up again once it is put away
  // or gone. An index outside the inventory gives null, and the text then keeps its last value.
  if (!weaponscript || !weaponscript->gameObject().activeInHierarchy()) {
    const auto& all = weaponManager->allWeapons;
    int index = weaponManager->index;
    weaponscript = index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
  }
  if (ammoText && weaponscript) ammoText->text = AmmunitionText(*weaponscript);
}

void AmmoDisplay::FixedUpdate() {
  auto manager = RoomMultiplayerMenu::instance.get();
  // An active match manager ends the step here, leaving the markers to SetGuns and SetGunColor.
  if ((manager && manager->isActiveAndEnabled()) || mode != AmmoDisplayMode::Player || !weaponManager) return;
  // Offline the grid follows the first two guns every physics step.
  if (weaponManager->index == 3) {
    // Inventory entry 3 is slot 1 and entry 2 is slot 0; any other index leaves both markers as
    // they were.
    Mark(0, weaponNotSelectedSprite);
    Mark(1, weaponSelectedSprite);
  } else if (weaponManager->index == 2) {
    Mark(0, weaponSelectedSprite);
    Mark(1, weaponNotSelectedSprite);
  }
}

}  // namespace game
