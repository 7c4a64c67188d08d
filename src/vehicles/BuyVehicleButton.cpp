/*
 * Runs one vehicle's entry in the shop: its level lock, its purchase with experience and taking
 * the vehicle out. Awake builds the preferences key that Start needs to read the ownership, and
 * FixedUpdate derives the padlock and the buy button from that ownership and the level. The buy
 * button leads to BuyVehicle, which spends experience; a click on the entry itself either explains
 * what is lacking and closes the shop, or hands this button to the shop menu nearest the player.
 */
#include "vehicles/BuyVehicleButton.h"

#include <limits>

#include "account/Authentication.h"
#include "core/AccountUtility.h"
#include "core/Feedback.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "vehicles/BuyVehicleMenu.h"

namespace game {

namespace {

constexpr float kPopupSeconds = 2;

// Points into the account that Authentication holds, so a purchase changes that account and not a
// copy. Null when there is no Authentication or no account, which callers must check.
Account* CurrentAccount() {
  auto auth = Authentication::instance.get();
  return auth && auth->MyAccount ? &*auth->MyAccount : nullptr;
}

void CloseShop() {
  if (auto shop = BuyVehicleMenu::Instance.get()) shop->HideMenu();
}

}  // namespace

void BuyVehicleButton::Describe(platform::TypeInfo<BuyVehicleButton>& t) {
  t.field("vehicleTemplate", &BuyVehicleButton::vehicleTemplate)
      .field("lockObj", &BuyVehicleButton::lockObj)
      .field("buyButton", &BuyVehicleButton::buyButton)
      .field("requiredLevel", &BuyVehicleButton::requiredLevel)
      .field("txtLevel", &BuyVehicleButton::txtLevel)
      .field("vehiclePrice", &BuyVehicleButton::vehiclePrice)
      .field("vehicleID", &BuyVehicleButton::vehicleID)
      .message("BuyVehicle", &BuyVehicleButton::BuyVehicle);
}
PLATFORM_COMPONENT(BuyVehicleButton);

// Vehicle 7 is stored under "_Vehicle_7_Owned". Entries with the same vehicleID share one
// ownership, and changing an ID or this pattern orphans purchases already stored.
void BuyVehicleButton::Awake() { vehicleCode = "_Vehicle_" + std::to_string(vehicleID) + "_Owned"; }

void BuyVehicleButton::Start() {
  if (buyButton) {
    // The listener holds a reference and tests it on each click, since the button may still be
    // there when this component is gone.
    buyButton->onClick.AddListener([self = Self<BuyVehicleButton>()](const platform::Args&) {
      if (self) self->BuyVehicle();
    });
    if (auto price = buyButton->GetComponentInChildren<platform::ui::Text>(true))
      price->text = "Buy  XP " + std::to_string(vehiclePrice);
  }
  if (txtLevel) txtLevel->text = "Unlock At Level: " + std::to_string(requiredLevel);
  GetVehicleOwned();
}

std::string BuyVehicleButton::VehicleName() const { return vehicleTemplate ? vehicleTemplate->root().name() : ""; }

bool BuyVehicleButton::LevelEnough() const {
  const Account* account = CurrentAccount();
  // Without an account the level is judged on a default Account.
  return AccountUtility::IsEnoughLevel(account ? *account : Account{}, requiredLevel);
}

void BuyVehicleButton::GetVehicleOwned() {
  auto& prefs = world().prefs();
  // The first run stores the member's current value; from then on the stored one wins, and only 1
  // counts as owned.
  if (!prefs.HasKey(vehicleCode))
    prefs.SetInt(vehicleCode, vehicleOwned ? 1 : 0);
  else
    vehicleOwned = prefs.GetInt(vehicleCode) == 1;
}

void BuyVehicleButton::SetVehicleOwned() {
  vehicleOwned = true;
  world().prefs().SetInt(vehicleCode, 1);
  GetVehicleOwned();
}

void BuyVehicleButton::FixedUpdate() {
  // An owned vehicle shows neither padlock nor buy button, one whose level is reached shows the
  // buy button, and one below its level shows the padlock.
  bool unlocked = vehicleOwned || LevelEnough();
  if (lockObj) lockObj->SetActive(!unlocked);
  if (buyButton) buyButton->gameObject().SetActive(!vehicleOwned && unlocked);
}

void BuyVehicleButton::BuyVehicle() {
  Account* account = CurrentAccount();
  // Having exactly the price is enough: 500 experience buys a vehicle for 500 and leaves 0. A
  // missing account ends in the same refusal as too little experience.
  if (account && account->experience() >= static_cast<float>(vehiclePrice)) {
    account->experience(account->experience() - static_cast<float>(vehiclePrice));
    SetVehicleOwned();
    Feedback::ShowPopup("You have purchased " + VehicleName() + " for " + std::to_string(vehiclePrice) + " EXP",
                        kPopupSeconds);
    return;
  }
  Feedback::ShowPopup("You Need " + std::to_string(vehiclePrice) + " To Buy " + VehicleName(), kPopupSeconds);
  CloseShop();
}

void BuyVehicleButton::OnPointerClick(const platform::ui::PointerEventData&) {
  if (!LevelEnough()) {
    Feedback::ShowPopup("Requirement:\nRank " + std::to_string(requiredLevel), kPopupSeconds);
    return CloseShop();
  }
  if (!vehicleOwned) {
    Feedback::ShowPopup("Requirement:\nEXP " + std::to_string(vehiclePrice) + " Use Button Buy ", kPopupSeconds);
    return CloseShop();
  }
  platform::Ref<platform::GameObject> player;
  // In a room the player comes from the room's menu, offline from the object that carries the
  // damage component.
  if (platform::net::Network::Of(world()).client().InRoom()) {
    if (auto manager = RoomMultiplayerMenu::instance.get()) player = manager->Player();
  } else if (auto offline = world().FindObjectOfType<SinglePlayerDamage>()) {
    player = platform::Ref<platform::GameObject>(offline->gameObject());
  }
  // A dead player has no character to take a vehicle out for.
  if (!player) return CloseShop();
  platform::vec3 at = player->transform().position();
  platform::Ref<BuyVehicleMenu> nearest;
  // Infinity lets the first shop win at any finite distance; on a tie the earlier one stays. With
  // no shop found, the click does nothing.
  float best = std::numeric_limits<float>::infinity();
  for (const auto& shop : world().FindObjectsOfType<BuyVehicleMenu>()) {
    float distance = platform::math::Distance(shop->transform().position(), at);
    if (distance < best) {
      best = distance;
      nearest = shop;
    }
  }
  if (nearest) nearest->BuyVehicle(*this);
}

}  // namespace game
