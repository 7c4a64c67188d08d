/*
 * Helpers without state of their own for stations that show a panel. The station calls Open and
 * keeps the frame number, passes it to CloseKeyPressed while the panel is up, and calls Close to
 * hand control back. Panels, weapons and managers that are null are skipped one by one, so the
 * remaining steps still run.
 */
#include "net/BuyStation.h"

#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "platform/world.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::buy_station {

void Open(platform::GameObject* panel, WeaponManager* inventory) {
  if (panel) panel->SetActive(true);
  if (inventory && inventory->SelectedWeapon) inventory->SelectedWeapon->canFire = false;
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

void Close(platform::GameObject* panel) {
  auto display = AmmoDisplay::instance.get();
  // Close gets no inventory, so it finds the weapon through the ammo display; that is the one
  // selected now, which need not be the one Open held.
  if (display && display->weaponManager && display->weaponManager->SelectedWeapon)
    display->weaponManager->SelectedWeapon->canFire = true;
  if (panel) panel->SetActive(false);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

bool CloseKeyPressed(const platform::Behaviour& station, uint64_t openedFrame) {
  platform::World& world = station.world();
  // In a room these keys do not close the panel.
  if (InRoom(world)) return false;
  const auto& input = world.input();
  if (!input.GetKeyDown("Tab") && !input.GetKeyDown("E")) return false;
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->gameOver) return false;
  // A key press counts for its whole frame, so the E that opened the panel would also close it.
  // Opened in frame 500, it can close from 501 on.
  return world.time().frameCount() != openedFrame;
}

}  // namespace game::buy_station
