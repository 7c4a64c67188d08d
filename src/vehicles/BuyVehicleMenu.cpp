#include "vehicles/BuyVehicleMenu.h"

#include "core/GameResources.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/field_codec.h"

namespace game {

void BuyVehicleMenu::Describe(platform::TypeInfo<BuyVehicleMenu>& t) { t.field("buyMenu", &BuyVehicleMenu::buyMenu); }
PLATFORM_COMPONENT(BuyVehicleMenu);

void BuyVehicleMenu::ShowMenu() {
  if (buyMenu) buyMenu->SetActive(true);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

void BuyVehicleMenu::HideMenu() {
  if (buyMenu) buyMenu->SetActive(false);
  if (auto manager = RoomMultiplayerMenu::instance.get()) {
    manager->UnlockMovementResumeGame();
    manager->isPaused = false;
  }
}

}  // namespace game
