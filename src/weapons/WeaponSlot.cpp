/*
 * Lets a player pick weapons by clicking tiles, all of which change the one loadout held by
 * ConnectMenu. Awake and Start prepare the price, the weapon and its lock, and Update shows the
 * state as a sprite. A click first makes room if needed, then removes a selected weapon, or else
 * buys or equips it, depending on the room, the mode and the scene. Weapons are matched by name
 * throughout, and IsSelected has to change together with the loadout. Equipping and removing also
 * write preferences, while buying spends match points and rebuilds the carried weapons.
 */
#include "weapons/WeaponSlot.h"

#include <algorithm>
#include <string>

#include "account/Authentication.h"
#include "core/AccountUtility.h"
#include "core/Audio.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "core/LevelRequirement.h"
#include "core/m_PrefsHandler.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }
bool InSurvivalRoom(platform::World& world) { return room::IsMode(world, protocol::mode::Survival); }

// Erases the first entry with this name and does nothing if there is none.
void RemoveByName(std::vector<Weapon>& loadout, const std::string& name) {
  auto found = std::find_if(loadout.begin(), loadout.end(), [&](const Weapon& w) { return w.Name == name; });
  if (found != loadout.end()) loadout.erase(found);
}

// Has to run after the loadout has changed, so that the inventory and the ammunition display are
// set up again.
void RebuildCarriedWeapons() {
  if (auto inventory = WeaponManager::instance.get()) inventory->ReInit();
  if (auto ammo = AmmoDisplay::instance.get()) ammo->SetGuns();
}

}  // namespace

void WeaponSlot::Describe(platform::TypeInfo<WeaponSlot>& t) {
  t.field("WeaponId", &WeaponSlot::WeaponId)
      .field("weapon", &WeaponSlot::weapon)
      .field("price", &WeaponSlot::price)
      .field("priceText", &WeaponSlot::priceText)
      .field("Ico", &WeaponSlot::Ico)
      .field("selectedImg", &WeaponSlot::selectedImg)
      .field("selected", &WeaponSlot::selected)
      .field("unselected", &WeaponSlot::unselected)
      .field("locked", &WeaponSlot::locked)
      .field("IsSelected", &WeaponSlot::IsSelected);
}
PLATFORM_COMPONENT(WeaponSlot);

std::string WeaponSlot::SlotKey(int weaponId) { return "loadoutslot_" + std::to_string(weaponId); }

void WeaponSlot::Awake() {
  if (!m_PrefsHandler::HasKey(kPresetKey)) m_PrefsHandler::SetString(kPresetKey, kFirstPreset);
  if (!priceText) return;
  // The price shows outside rooms and in survival rooms. In other rooms weapons are not sold, so
  // it is hidden.
  bool shown = !InRoom(world()) || InSurvivalRoom(world());
  priceText->gameObject().SetActive(shown);
  if (shown) priceText->text = "$" + std::to_string(price);
}

void WeaponSlot::Start() {
  // Outside rooms and in survival rooms the catalogue decides the weapon, and an id out of range
  // gives an empty one. In other rooms the weapon already set on the tile is kept.
  if (!InRoom(world()) || InSurvivalRoom(world())) {
    auto resources = GameResources::instance.get();
    bool listed = resources && WeaponId >= 0 && WeaponId < static_cast<int>(resources->GameWeapons.size());
    weapon = listed ? resources->GameWeapons[WeaponId] : Weapon{};
  }
  // A tile with no weapon hides itself, and the lock and selection below are not worked out for
  // it.
  if (weapon.Name.empty()) return gameObject().SetActive(false);
  auto accounts = Authentication::instance.get();
  // Without a signed-in account, the level test runs against a default one.
  Account account = accounts && accounts->MyAccount ? *accounts->MyAccount : Account{};
  weapon.IsUnlocked = AccountUtility::IsEnoughLevel(account, RequiredLevel());
  if (Ico) Ico->texture = weapon.Icon;
  auto connect = ConnectMenu::instance.get();
  IsSelected = connect && InLoadout(connect->Loadout);
}

void WeaponSlot::Update() {
  if (!selectedImg) return;
  // Locked wins over selected. Since this is set on each frame, a tile deselected by another
  // tile's click shows it with no further call.
  selectedImg->sprite = !weapon.IsUnlocked ? locked : IsSelected ? selected : unselected;
}

int WeaponSlot::RequiredLevel() const {
  auto requirement = GetComponent<LevelRequirement>();
  return requirement ? requirement->Level : 0;
}

bool WeaponSlot::InLoadout(const std::vector<Weapon>& loadout) const {
  return std::any_of(loadout.begin(), loadout.end(), [&](const Weapon& w) { return w.Name == weapon.Name; });
}

bool WeaponSlot::InLobby() const { return world().scenes().activeScene().name() == kLobbyScene; }

void WeaponSlot::Click() {
  auto connect = ConnectMenu::instance.get();
  if (!connect) return world().log().Error("WeaponSlot: no match settings to hold the loadout");
  auto& loadout = connect->Loadout;
  // Must come before the size test below, because it can free the place that the new weapon needs.
  CleanUpRoomLoadout(loadout);
  if (weapon.Name.empty() || !weapon.IsUnlocked) {
    Feedback::ShowPopup("Requirement:\nRank " + std::to_string(RequiredLevel()), 1);
    world().log().Info("Weapon is null or is locked");
    return;
  }
  if (IsSelected) return Remove(loadout);
  // A loadout can grow to maxLoadout + 1 entries. The message leaves three of them out of the
  // count: with a maxLoadout of 5, six entries are full and the player reads 3. Remove agrees with
  // this, since it keeps four entries for one weapon.
  if (static_cast<int>(loadout.size()) > connect->maxLoadout) {
    Feedback::ShowPopup("You cannot equip more than " + std::to_string(connect->maxLoadout - 2) + " weapons", 1);
    return;
  }
  // Shops are the single-player maps, meaning any scene but the lobby while outside a room, and
  // survival rooms. Elsewhere weapons are free.
  if ((!InRoom(world()) && !InLobby()) || InSurvivalRoom(world())) return Buy(loadout);
  Equip(loadout);
}

// Makes room in an overfull loadout when a new, unlocked weapon is clicked in a room without
// sales. In the lobby scene it drops the weapon at one fixed place, elsewhere those of all
// selected tiles. It uses ConnectMenu without a check, which Click has already done.
void WeaponSlot::CleanUpRoomLoadout(std::vector<Weapon>& loadout) {
  auto connect = ConnectMenu::instance.get();
  if (!InRoom(world()) || InSurvivalRoom(world())) return;
  if (static_cast<int>(loadout.size()) <= connect->maxLoadout || !weapon.IsUnlocked || InLoadout(loadout)) return;
  bool lobby = InLobby();
  // The name is copied because the erasing below shifts the entries.
  std::string dropped = lobby && static_cast<int>(loadout.size()) > kLobbyCleanUpEntry ? loadout[kLobbyCleanUpEntry].Name : "";
  for (const auto& slot : world().FindObjectsOfType<WeaponSlot>(true)) {
    if (!slot->IsSelected || (lobby && slot->weapon.Name != dropped)) continue;
    slot->IsSelected = false;
    RemoveByName(loadout, slot->weapon.Name);
  }
}

void WeaponSlot::Remove(std::vector<Weapon>& loadout) {
  // Refuses at four entries or fewer, so a removal leaves at least four.
  if (static_cast<int>(loadout.size()) < kLeastLoadoutToRemove) {
    Feedback::ShowPopup("You must have one weapon equipped at all times!", 1);
    return;
  }
  IsSelected = false;
  m_PrefsHandler::SetInt(SlotKey(WeaponId), -1);
  world().log().Info("Clearing weapon id " + std::to_string(WeaponId) + " from " + SlotKey(WeaponId));
  RemoveByName(loadout, weapon.Name);
  // In the lobby nothing is carried yet, so there is nothing to rebuild.
  if (!InLobby() && WeaponManager::instance.get()) RebuildCarriedWeapons();
}

void WeaponSlot::Buy(std::vector<Weapon>& loadout) {
  auto hud = IngameInterface::instance.get();
  auto offline = SinglePlayerGameManager::Instance.get();
  bool inRoom = InRoom(world());
  // Rooms keep the points in the HUD and single-player maps in their game manager. If the holder
  // is missing, the wallet counts as empty.
  int wallet = inRoom ? (hud ? hud->upgradePoints() : 0) : (offline ? offline->upgradePoints() : 0);
  auto shop = MultiplayerBuyGunMenu::Instance.get();
  // Having exactly the price is enough: 300 points buy a weapon for 300, while 250 are refused.
  if (wallet - price < 0) {
    Feedback::ShowPopup("You need $" + std::to_string(price) + " to buy a " + weapon.Name, 2);
    if (shop) shop->HideMenu();
    return;
  }
  world().log().Info("Switched to selected");
  IsSelected = true;
  // Added before the rebuild below, which would otherwise miss the new weapon. Unlike Equip, a
  // purchase is not written to the preferences.
  loadout.push_back(weapon);
  if (inRoom && hud) hud->upgradePoints(wallet - price);
  if (!inRoom && offline) offline->upgradePoints(wallet - price);
  RebuildCarriedWeapons();
  Feedback::ShowPopup("You brought a " + weapon.Name + " for $" + std::to_string(price), 2);
  if (!shop) return;
  shop->HideMenu();
  if (auto audio = Audio::instance.get()) audio->PlaySound(shop->m_buySound, 1, platform::vec3(0));
}

void WeaponSlot::Equip(std::vector<Weapon>& loadout) {
  world().log().Info("Switched to selected");
  IsSelected = true;
  loadout.push_back(weapon);
  // The choice is appended to the stored text, so equipping weapon 7 after the first preset gives
  // "[WEP3][WEP7]".
  m_PrefsHandler::SetString(kPresetKey, m_PrefsHandler::GetString(kPresetKey, "") + "[WEP" + std::to_string(WeaponId) + "]");
  m_PrefsHandler::SetInt(SlotKey(WeaponId), WeaponId);
  if (!InLobby()) Feedback::ShowPopup("You brought a " + weapon.Name, 2);
}

}  // namespace game
