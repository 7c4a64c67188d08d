/*
 * Runs the map slots of the set-up menus. Refresh reads the unlock list of the chosen enemy kind
 * and mode to set the lock, and Click passes an open slot's map to the menu. The two slot types
 * differ in the menu they report to, in when they refresh, and in whether a missing list is
 * created.
 */
#include "singleplayer/SingleplayerMapSlot.h"

#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "platform/field_codec.h"
#include "singleplayer/SingleplayerCreateMenu.h"
#include "singleplayer/SingleplayerCreateMenuSP.h"
#include "singleplayer/UnlockLists.h"

namespace game {

template <class Slot>
void SingleplayerMapSlotBase::DescribeSlot(platform::TypeInfo<Slot>& t) {
  t.field("setSelectedOnStart", &SingleplayerMapSlotBase::setSelectedOnStart)
      .field("mapName", &SingleplayerMapSlotBase::mapName)
      .field("lockIcon", &SingleplayerMapSlotBase::lockIcon)
      .field("tickIcon", &SingleplayerMapSlotBase::tickIcon)
      .message("Click", &SingleplayerMapSlotBase::Click);
}

void SingleplayerMapSlot::Describe(platform::TypeInfo<SingleplayerMapSlot>& t) { DescribeSlot(t); }
PLATFORM_COMPONENT(SingleplayerMapSlot);
void SingleplayerMapSlotSP::Describe(platform::TypeInfo<SingleplayerMapSlotSP>& t) { DescribeSlot(t); }
PLATFORM_COMPONENT(SingleplayerMapSlotSP);

void SingleplayerMapSlotBase::Awake() { mapSlots = world().FindObjectsOfType<SingleplayerMapSlotBase>(true); }

void SingleplayerMapSlotSP::Awake() {
  // The base call comes first: Refresh may click this slot, and Click goes through mapSlots to
  // move the tick.
  SingleplayerMapSlotBase::Awake();
  Refresh(false);
}

void SingleplayerMapSlotBase::Refresh(bool seed) {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  std::string key = unlocks::MapsKey(settings->enemyType, settings->gameMode);
  if (seed && setSelectedOnStart && !m_PrefsHandler::HasKey(key)) m_PrefsHandler::SetString(key, mapName + ";");
  unlockedMaps = unlocks::Split(unlocks::Stored(key));
  // On a new slot isLocked is still false here, so the first slot's own click goes through without
  // the popup.
  if (setSelectedOnStart) Click();
  isLocked = !unlocks::Contains(unlockedMaps, mapName);
  if (lockIcon) lockIcon->SetActive(isLocked);
}

void SingleplayerMapSlotBase::Click() {
  if (isLocked) {
    Feedback::ShowPopup("You need to unlock the maps before this one for this game mode before you can play this one!", 4);
    return;
  }
  // The other slots lose their tick, so one slot at most shows it.
  for (auto& slot : mapSlots)
    if (slot && slot->tickIcon) slot->tickIcon->SetActive(slot.get() == this);
  if (std::string* selected = SelectedMap()) *selected = mapName;
}

std::string* SingleplayerMapSlot::SelectedMap() const {
  auto* menu = SingleplayerCreateMenu::Instance();
  return menu ? &menu->selectedMap : nullptr;
}

std::string* SingleplayerMapSlotSP::SelectedMap() const {
  auto menu = SingleplayerCreateMenuSP::Instance.get();
  return menu ? &menu->selectedMap : nullptr;
}

}  // namespace game
