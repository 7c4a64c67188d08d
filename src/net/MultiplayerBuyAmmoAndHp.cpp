/*
 * Sells full health, full ammunition and grenades for match money through a station panel. Start
 * takes the panel from the match manager when it has one and writes the prices on it; ShowMenu and
 * HideMenu open and close it, and Update closes it on the key. Each purchase hides the panel
 * first, then refuses a buyer who lacks the money or the need, and only a completed sale reaches
 * Pay. Money and Pay make the same InRoom test, so the balance that is checked is also the one
 * charged.
 */
#include "net/MultiplayerBuyAmmoAndHp.h"

#include <string>
#include <vector>

#include "core/Audio.h"
#include "core/Feedback.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/BuyStation.h"
#include "platform/field_codec.h"
#include "player/PlayerDamage.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game {

namespace {

constexpr float kRefusedSeconds = 2;
constexpr float kTooPoorSeconds = 3;
constexpr float kSoldSeconds = 2;
// Both the health a purchase sets and the exact value that makes it refuse the sale.
constexpr int kFullHp = 100;

// The text at the end of a path of child positions inside the panel; none where the path breaks.
platform::Ref<platform::ui::Text> TextAt(const platform::Ref<platform::GameObject>& panel, std::initializer_list<int> path) {
  if (!panel) return nullptr;
  platform::Transform* at = &panel->transform();
  for (int index : path) {
    // An index past the last child ends the search without a text, so a panel laid out differently
    // leaves a price unwritten instead of reading beyond its children.
    if (index >= at->childCount()) return nullptr;
    at = &at->GetChild(index);
  }
  return at->gameObject().GetComponent<platform::ui::Text>();
}

void Write(const platform::Ref<platform::ui::Text>& label, int cost) {
  if (label) label->text = "$" + std::to_string(cost);
}

// Null without the ammunition display or without its weapon manager; the purchases test for that
// before using it.
WeaponManager* Inventory() {
  auto display = AmmoDisplay::instance.get();
  return display ? display->weaponManager.get() : nullptr;
}

// A weapon as the full-ammunition test sees it: the hand grenade and the machine guns and shotguns take part.
bool TakesPart(const WeaponScript& w) {
  // Of the launchers only the one named as the hand grenade counts; another launcher that is not
  // full does not make the station think ammunition is missing.
  if (w.GunType == gunType::GRENADE_LAUNCHER) return w.weaponName == WeaponScript::kHandGrenade;
  return w.GunType == gunType::MACHINE_GUN || w.GunType == gunType::SHOTGUN;
}

// Compares for equality with the defaults, so a gun holding more than its default clips is also
// reported as not full. BuyAmmo therefore compares the ammunition before and after the refill as
// well.
bool Full(const WeaponScript& w) {
  switch (w.GunType) {
    case gunType::MACHINE_GUN:
      return w.machineGun.clips == w.machineGun.machineGunDefaultClips && w.machineGun.bulletsLeft == w.machineGun.bulletsPerClip;
    case gunType::SHOTGUN:
      return w.ShotGun.clips == w.defaultShotgunClips && w.ShotGun.bulletsLeft == w.ShotGun.bulletsPerClip;
    case gunType::GRENADE_LAUNCHER:
      return w.grenadeLauncher.ammoCount == w.grenadeLauncherDefaultAmmo;
    case gunType::KNIFE:
      break;
  }
  return true;
}

// Everything a refill may change, to tell whether it changed anything.
std::vector<int> AmmoOf(const std::vector<platform::Ref<WeaponScript>>& weapons) {
  // Adds five numbers per weapon in list order and skips empty entries. Two results can be
  // compared only when they come from the same list, as BuyAmmo does with the one it refills.
  std::vector<int> ammo;
  for (const auto& w : weapons)
    if (w)
      ammo.insert(ammo.end(), {w->machineGun.clips, w->machineGun.bulletsLeft, w->ShotGun.clips, w->ShotGun.bulletsLeft,
                               w->grenadeLauncher.ammoCount});
  return ammo;
}

}  // namespace

void MultiplayerBuyAmmoAndHp::Describe(platform::TypeInfo<MultiplayerBuyAmmoAndHp>& t) {
  // The health and ammunition price texts are not listed because Start finds them in the panel,
  // while the grenade price text is a field to be filled from outside.
  t.field("buyMenu", &MultiplayerBuyAmmoAndHp::buyMenu)
      .field("nadePriceText", &MultiplayerBuyAmmoAndHp::nadePriceText)
      .field("m_costOfHp", &MultiplayerBuyAmmoAndHp::m_costOfHp)
      .field("m_costOfAmmo", &MultiplayerBuyAmmoAndHp::m_costOfAmmo)
      .field("m_costOfNades", &MultiplayerBuyAmmoAndHp::m_costOfNades)
      .field("m_buySound", &MultiplayerBuyAmmoAndHp::m_buySound)
      .field("maxNades", &MultiplayerBuyAmmoAndHp::maxNades)
      .message("ShowMenu", &MultiplayerBuyAmmoAndHp::ShowMenu)
      .message("HideMenu", &MultiplayerBuyAmmoAndHp::HideMenu)
      .message("BuyHp", &MultiplayerBuyAmmoAndHp::BuyHp)
      .message("BuyAmmo", &MultiplayerBuyAmmoAndHp::BuyAmmo)
      .message("BuyNades", &MultiplayerBuyAmmoAndHp::BuyNades);
}
PLATFORM_COMPONENT(MultiplayerBuyAmmoAndHp);

void MultiplayerBuyAmmoAndHp::Awake() { Instance = Self<MultiplayerBuyAmmoAndHp>(); }

void MultiplayerBuyAmmoAndHp::Start() {
  // The panel set on the component stays in use when there is no manager or the manager has none.
  if (auto manager = RoomMultiplayerMenu::instance.get(); manager && manager->buyMenu) buyMenu = manager->buyMenu;
  // The path reads from the panel down: first child, its first child, that one's first child, then
  // the second child, which holds the text. The ammunition price differs only in the third step.
  // This has to follow the choice of panel above.
  healthPriceText = TextAt(buyMenu, {0, 0, 0, 1});
  ammoPriceText = TextAt(buyMenu, {0, 0, 1, 1});
  Write(ammoPriceText, m_costOfAmmo);
  Write(healthPriceText, m_costOfHp);
  Write(nadePriceText, m_costOfNades);
}

void MultiplayerBuyAmmoAndHp::Update() {
  if (buy_station::CloseKeyPressed(*this, openedFrame_)) HideMenu();
}

void MultiplayerBuyAmmoAndHp::ShowMenu() {
  // Noted at each opening, because Update hands it to the close-key test.
  openedFrame_ = world().time().frameCount();
  buy_station::Open(buyMenu.get(), Inventory());
}

void MultiplayerBuyAmmoAndHp::HideMenu() { buy_station::Close(buyMenu.get()); }

// Without a source for the balance the answer is 0, so anything with a price above 0 is refused.
int MultiplayerBuyAmmoAndHp::Money() const {
  if (InRoom(world())) {
    auto hud = IngameInterface::instance.get();
    return hud ? hud->upgradePoints() : 0;
  }
  auto manager = SinglePlayerGameManager::Instance.get();
  return manager ? manager->upgradePoints() : 0;
}

// Does not check the balance itself: the caller must have compared Money with the cost first, or
// the balance could go below zero.
void MultiplayerBuyAmmoAndHp::Pay(int cost) {
  if (InRoom(world())) {
    if (auto hud = IngameInterface::instance.get()) hud->upgradePoints(hud->upgradePoints() - cost);
  } else if (auto manager = SinglePlayerGameManager::Instance.get()) {
    manager->upgradePoints(manager->upgradePoints() - cost);
  }
}

void MultiplayerBuyAmmoAndHp::PlayBuySound() {
  if (auto audio = Audio::instance.get()) audio->PlaySound(m_buySound, 1, transform().position());
}

void MultiplayerBuyAmmoAndHp::BuyHp() {
  // Hidden before any test, so a refused purchase also gives the player back the cursor and the
  // weapon.
  HideMenu();
  // Past the block below exactly one of these two is set, and the later lines tell the room from
  // the offline match by it.
  PlayerDamage* online = nullptr;
  SinglePlayerDamage* offline = nullptr;
  if (InRoom(world())) {
    auto manager = RoomMultiplayerMenu::instance.get();
    auto character = manager ? manager->Player() : nullptr;
    online = character ? character->GetComponent<PlayerDamage>().get() : nullptr;
    if (!online) return;
  } else {
    offline = world().FindObjectOfType<SinglePlayerDamage>().get();
    if (!offline) return;
  }
  // Having just the price is enough: with a cost of 500, a balance of 500 is accepted and 499 is
  // refused.
  if (Money() - m_costOfHp < 0) {
    Feedback::ShowPopup("You need $" + std::to_string(m_costOfHp) + " to buy full hp.", kTooPoorSeconds);
    return;
  }
  // Only exactly 100 counts as full; at 99 the sale goes through at the whole price.
  if (online ? online->currentHp == kFullHp : offline->hp == kFullHp) {
    Feedback::ShowPopup("You already have full hp", kRefusedSeconds);
    return;
  }
  Feedback::ShowPopup("You have brought full hp for $" + std::to_string(m_costOfHp), kSoldSeconds);
  if (online) online->currentHp = kFullHp;
  if (offline) offline->hp = kFullHp;
  Pay(m_costOfHp);
  PlayBuySound();
}

void MultiplayerBuyAmmoAndHp::BuyAmmo() {
  HideMenu();
  if (Money() - m_costOfAmmo < 0) {
    Feedback::ShowPopup("You need $" + std::to_string(m_costOfAmmo) + " to buy full ammo.", kTooPoorSeconds);
    return;
  }
  // Without an inventory the flag below stays true, so the player is told the ammunition is full
  // and pays nothing.
  WeaponManager* inventory = Inventory();
  bool full = true;
  if (inventory)
    for (const auto& w : inventory->allWeapons)
      if (w && TakesPart(*w) && !Full(*w)) full = false;
  // In a room the refill reaches the weapon scripts found under the inventory's object, offline
  // those in its list. The test above looks at the list in both cases.
  std::vector<platform::Ref<WeaponScript>> refilled;
  if (inventory)
    refilled = InRoom(world()) ? inventory->gameObject().GetComponentsInChildren<WeaponScript>(true) : inventory->allWeapons;
  // Has to be taken before the refill, as it is the only record of what the weapons held.
  std::vector<int> before = AmmoOf(refilled);
  if (!full)
    for (const auto& w : refilled)
      if (w) w->RefillAmmo();
  // A refill that gives nothing (a first gun already at its large reserve, the grenades) is not paid for.
  if (full || AmmoOf(refilled) == before) {
    Feedback::ShowPopup("Ammo full!", kRefusedSeconds);
    return;
  }
  PlayBuySound();
  Feedback::ShowPopup("You have brought full ammo for $" + std::to_string(m_costOfAmmo), kSoldSeconds);
  Pay(m_costOfAmmo);
}

void MultiplayerBuyAmmoAndHp::BuyNades() {
  HideMenu();
  WeaponManager* inventory = Inventory();
  // The size is checked first because the grenade is fetched by a fixed slot, which a shorter list
  // does not have.
  if (!inventory || inventory->allWeapons.size() <= WeaponManager::kGrenade) return;
  WeaponScript* grenade = inventory->allWeapons[WeaponManager::kGrenade].get();
  if (!grenade) return;
  if (Money() - m_costOfNades < 0) {
    Feedback::ShowPopup("You need $" + std::to_string(m_costOfNades) + " to buy " + std::to_string(maxNades) + " nades.",
                        kTooPoorSeconds);
    return;
  }
  // Grenades already held are not sold again, bought before or not.
  if (grenade->grenadeLauncher.ammoCount >= maxNades) {
    Feedback::ShowPopup("You already have " + std::to_string(maxNades) + " nades!", kRefusedSeconds);
  } else {
    PlayBuySound();
    Feedback::ShowPopup("You brought " + std::to_string(maxNades) + " nades for $" + std::to_string(m_costOfNades), kSoldSeconds);
    // Set to the maximum, not added to it: with a maximum of 6, a player holding 2 ends with 6,
    // not 8, for the same price.
    grenade->grenadeLauncher.ammoCount = maxNades;
    grenade->firedNadeOnce = true;
    Pay(m_costOfNades);
  }
  auto hud = IngameInterface::instance.get();
  // Written after a refusal for enough grenades as well as after a sale, so the counter shows what
  // is really held either way.
  if (hud && hud->nadeCount) hud->nadeCount->text = std::to_string(grenade->grenadeLauncher.ammoCount);
}

}  // namespace game
