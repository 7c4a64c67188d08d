/*
 * Matches ground items by name against the player's weapon set and turns a match into ammunition
 * or a new loadout entry. AssignWeapon records the offer and claims at once when a carried weapon
 * is short of ammunition; for a weapon not yet carried, Update waits for F and Pick makes the
 * claim. Both paths go through Claim, and Granted then looks the item up afresh instead of relying
 * on the stored offer. Messages live in two parallel lists, text and remaining time, which Update
 * ages and OnGUI draws.
 */
#include "weapons/WeaponPickUp.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/gui.h"
#include "weapons/WeaponItem.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

PLATFORM_ENUM_NAMES(game::PickUpStyle, "Replace", "Add");

namespace game {

// Only the configured fields are registered; the state that Start, AssignWeapon and the message
// code fill in is left out.
void WeaponPickUp::Describe(platform::TypeInfo<WeaponPickUp>& t) {
  t.field("guiStyle", &WeaponPickUp::guiStyle)
      .field("pickUpStyle", &WeaponPickUp::pickUpStyle)
      .field("pickAmmoMultiply", &WeaponPickUp::pickAmmoMultiply)
      .field("reserveAmmoLimit", &WeaponPickUp::reserveAmmoLimit)
      .field("throwForce", &WeaponPickUp::throwForce)
      .field("spawnObject", &WeaponPickUp::spawnObject)
      .field("weapManager", &WeaponPickUp::weapManager)
      .field("actionsToDisplay", &WeaponPickUp::actionsToDisplay)
      .field("messageTimeOut", &WeaponPickUp::messageTimeOut)
      .field("weapons", &WeaponPickUp::weapons);
}
PLATFORM_COMPONENT(WeaponPickUp);

void WeaponPickUp::Start() {
  if (!weapManager) return world().log().Error("WeaponPickUp on \"" + name() + "\" has no weapon inventory");
  // This is a copy, so availableWeapons must be filled by now, and weapons added to the
  // inventory's list later are not matched here.
  playerWeapons = weapManager->availableWeapons;
}

void WeaponPickUp::AssignWeapon(platform::GameObject& weapon) {
  WeaponToPick = weapon;
  newWeapon = Matching(weapon);
  weaponToThrow = GroundVersionOfWeaponInHand();
  if (newWeapon && Carried(newWeapon) && AmmoShort(*newWeapon)) Claim(weapon);
}

platform::Ref<WeaponScript> WeaponPickUp::Matching(const platform::GameObject& item) const {
  // A ground weapon that matches nothing offers nothing, rather than the weapon matched before.
  platform::Ref<WeaponScript> match;
  // The comparison is by exact name, and if several weapons share it the last one wins.
  for (const auto& own : playerWeapons)
    if (own && own->weaponName == item.name()) match = own;
  return match;
}

void WeaponPickUp::Claim(platform::GameObject& item) {
  // An item with a WeaponItem is handed the claim, and this method then neither grants nor
  // destroys it. Without one the grant is immediate and the item is removed here.
  if (auto ground = item.GetComponent<WeaponItem>()) return ground->Claim(*this);
  Granted(item);
  world().Destroy(item);
}

void WeaponPickUp::Granted(platform::GameObject& item) {
  auto weapon = Matching(item);
  if (!weapon) return;
  // Whether the weapon is carried is decided at the moment of the grant, so an item claimed as a
  // weapon still gives ammunition if that weapon has joined the loadout since.
  if (Carried(weapon)) {
    if (TakeAmmo(*weapon)) AddMessage("Picked ammo for | " + weapon->weaponName);
    return;
  }
  TakeIn(weapon);
  AddMessage("Picked | " + weapon->weaponName);
}

// Looks in allWeapons, the loadout, and not in the whole set that Matching searches. The test is
// by reference, so another weapon of the same name does not count.
bool WeaponPickUp::Carried(const platform::Ref<WeaponScript>& weapon) const {
  if (!weapManager || !weapon) return false;
  const auto& carried = weapManager->allWeapons;
  return std::find(carried.begin(), carried.end(), weapon) != carried.end();
}

bool WeaponPickUp::AmmoShort(const WeaponScript& weapon) const {
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      // Here clips counts reserve rounds, not magazines: with a limit of 3 and 30 rounds per
      // magazine, the gun is short below 90. At 89 it still takes a full pick-up and ends at 119,
      // so the limit is a threshold and not a cap.
      return weapon.machineGun.clips < reserveAmmoLimit * weapon.machineGun.bulletsPerClip;
    case gunType::GRENADE_LAUNCHER:
      return weapon.grenadeLauncher.ammoCount < reserveAmmoLimit;
    case gunType::SHOTGUN:
      return weapon.ShotGun.clips < weapon.ShotGun.bulletsPerClip * reserveAmmoLimit;
    case gunType::KNIFE:
      return false;
  }
  return false;
}

bool WeaponPickUp::TakeAmmo(WeaponScript& weapon) {
  // Checked again because Granted can come after the test in AssignWeapon; a false result also
  // keeps the ammunition message from appearing.
  if (!AmmoShort(weapon)) return false;
  switch (weapon.GunType) {
    case gunType::MACHINE_GUN:
      weapon.machineGun.clips += weapon.machineGun.bulletsPerClip * pickAmmoMultiply;
      return true;
    case gunType::GRENADE_LAUNCHER:
      weapon.grenadeLauncher.ammoCount += pickAmmoMultiply;
      return true;
    case gunType::SHOTGUN:
      weapon.ShotGun.clips += weapon.ShotGun.bulletsPerClip * pickAmmoMultiply;
      return true;
    case gunType::KNIFE:
      return false;
  }
  return false;
}

platform::Ref<platform::Template> WeaponPickUp::GroundVersionOfWeaponInHand() const {
  platform::Ref<platform::Template> ground;
  if (!weapManager || !weapManager->SelectedWeapon) return ground;
  for (const auto& candidate : weapons)
    if (candidate && candidate->name() == weapManager->SelectedWeapon->weaponName) ground = candidate;
  return ground;
}

void WeaponPickUp::Update() {
  if (WeaponToPick && world().input().GetKeyDown("F")) Pick();
  AgeMessages();
}

void WeaponPickUp::Pick() {
  // A carried weapon is never picked by key, since its ammunition is claimed in AssignWeapon. The
  // caller has to make sure that WeaponToPick is set, as it is dereferenced below.
  if (!weapManager || !newWeapon || Carried(newWeapon)) return;
  Claim(*WeaponToPick);
}

void WeaponPickUp::TakeIn(const platform::Ref<WeaponScript>& weapon) {
  if (!weapManager) return;
  auto& carried = weapManager->allWeapons;
  if (pickUpStyle == PickUpStyle::Replace) {
    int current = weapManager->index;
    // An index outside the loadout ends the replacement before anything is thrown out or switched.
    if (current < 0 || current >= static_cast<int>(carried.size())) return;
    // The gun in hand may have changed since the offer.
    weaponToThrow = GroundVersionOfWeaponInHand();
    if (weaponToThrow && spawnObject) ThrowOut(*weaponToThrow);
    // The outgoing weapon must be read from its slot before the slot is overwritten; in the other
    // order the new weapon would be switched with itself. The routine takes both references by
    // value, so the later assignment does not affect it.
    weapManager->StartRoutine(weapManager->SwitchWeapons(carried[current], weapon));
    carried[current] = weapon;
  } else {
    carried.push_back(weapon);
    // The index follows the new last entry: a loadout of 4 grows to 5 and the index becomes 4.
    weapManager->index = static_cast<int>(carried.size()) - 1;
    weapManager->StartRoutine(weapManager->SwitchWeapons(weapManager->SelectedWeapon, weapon));
  }
}

void WeaponPickUp::ThrowOut(const platform::Template& ground) {
  const auto& from = spawnObject->transform();
  platform::Ref<platform::GameObject> dropped;
  // In a room the dropped gun lies on the ground for every player, to be picked by any of them.
  auto& network = platform::net::Network::Of(world());
  // The network call gets the path without this prefix, so "resources/x" is sent as "x". A
  // template stored elsewhere is created only locally, even in a room.
  constexpr std::string_view kResources = "resources/";
  if (network.client().InRoom() && ground.path().starts_with(kResources))
    dropped = network.Instantiate(ground.path().substr(kResources.size()), from.position(), from.rotation());
  else
    dropped = world().Instantiate(ground, from.position(), from.rotation());
  if (!dropped) return;
  // Matching compares object names with weaponName, so the dropped object needs the template's
  // exact name to be offered again.
  dropped->SetName(ground.name());
  if (auto item = dropped->GetComponent<WeaponItem>()) item->Throw(-from.up() * throwForce);
  else if (auto body = dropped->GetComponent<platform::Rigidbody>()) body->AddForce(-from.up() * throwForce);
}

void WeaponPickUp::AddMessage(std::string message) {
  // Text and time are pushed together, and must also be removed together, because an index in one
  // list refers to the same index in the other.
  actionsList.push_back(std::move(message));
  timer.push_back(messageTimeOut);
}

void WeaponPickUp::AgeMessages() {
  float dt = world().time().deltaTime();
  // A message that moves up into the place of an expired one is not aged in this frame.
  for (size_t i = 0; i < timer.size() && i < actionsList.size(); ++i) {
    timer[i] -= dt;
    if (timer[i] >= 0) continue;
    std::string expired = actionsList[i];
    timer.erase(std::find(timer.begin(), timer.end(), timer[i]));
    actionsList.erase(std::find(actionsList.begin(), actionsList.end(), expired));
  }
  // At most one surplus message, the oldest, goes per frame: with 7 messages and a limit of 5, it
  // takes two frames to get down to 5.
  if (static_cast<int>(actionsList.size()) > actionsToDisplay && !timer.empty()) {
    actionsList.erase(actionsList.begin());
    timer.erase(timer.begin());
  }
}

void WeaponPickUp::OnGUI() {
  namespace gui = platform::gui;
  // What this pass sets is put back for the components that draw after it.
  gui::GUISkin skinBefore = gui::skin();
  platform::Color colorBefore = gui::color();
  gui::SetSkin(guiStyle);
  // The name is kept once the item is gone, so a hint that is still fading out keeps its text.
  if (WeaponToPick) weapName = WeaponToPick->name();
  float target = WeaponToPick ? kHintOpacity : 0;
  // Each pass covers a share of the remaining distance, clamped to 1 so that a long frame cannot
  // overshoot. At 0.02 s the share is 0.2, and the opacity goes from 0 to 0.18 and then 0.324.
  color = platform::math::Lerp(color, target, platform::math::Clamp01(world().time().deltaTime() * 10));
  gui::SetColor({1, 1, 1, color});
  int width = gui::ScreenWidth();
  int height = gui::ScreenHeight();
  if (newWeapon && !Carried(newWeapon)) {
    text = "Press `Action` to pick  |  " + weapName;
    int characters = static_cast<int>(text.size());
    // The box allows 10 units per character and is centred: 40 characters make it 400 wide,
    // starting 200 left of the middle.
    gui::Box({static_cast<float>(width / 2 - characters * 10 / 2), static_cast<float>(height - 205),
              static_cast<float>(characters * 10), 45},
             text);
  }
  gui::SetColor({1, 1, 1, kMessageOpacity});
  int count = static_cast<int>(actionsList.size());
  // The list grows upwards from a bottom edge 10 above the screen's: 3 messages give a height of
  // 99 and a top at height - 109.
  gui::layout::BeginArea({10, static_cast<float>(height - 33 * count - 10), 300, static_cast<float>(33 * count)});
  for (const auto& message : actionsList) gui::layout::Box(message, {300, 30});
  gui::layout::EndArea();
  gui::SetColor(colorBefore);
  gui::SetSkin(skinBefore);
}

}  // namespace game
