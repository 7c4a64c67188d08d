#pragma once
// A map of the single-player set-up page: open when the unlock list of the chosen enemy kind and mode
// names it, locked otherwise. Clicking an open slot ticks it and makes its map the one the start button
// loads; the first slot selects itself.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui/pointer.h"

namespace game {

class SingleplayerMapSlotBase : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  bool setSelectedOnStart = false;  // the slot of the first map
  std::string mapName;              // the scene name
  platform::Ref<platform::GameObject> lockIcon;
  platform::Ref<platform::GameObject> tickIcon;
  std::vector<platform::Ref<SingleplayerMapSlotBase>> mapSlots;  // every slot of the scene
  bool isLocked = false;
  std::vector<std::string> unlockedMaps;

  void Awake() override;
  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData&) override { Click(); }
  void Click();

 protected:
  template <class Slot>
  static void DescribeSlot(platform::TypeInfo<Slot>& t);
  // Reads the unlock list and shows the lock; the first slot, when `seed` is set, creates a missing list.
  void Refresh(bool seed);

 private:
  // The menu's choice of map, none without its menu.
  virtual std::string* SelectedMap() const = 0;
};

// The slot of the set-up menu singleton, refreshed each time it is shown.
class SingleplayerMapSlot : public SingleplayerMapSlotBase {
 public:
  static void Describe(platform::TypeInfo<SingleplayerMapSlot>& t);
  void OnEnable() override { Refresh(true); }

 private:
  std::string* SelectedMap() const override;
};

// The slot of the menu the option pickers report to, read once when it is created.
class SingleplayerMapSlotSP : public SingleplayerMapSlotBase {
 public:
  static void Describe(platform::TypeInfo<SingleplayerMapSlotSP>& t);
  void Awake() override;

 private:
  std::string* SelectedMap() const override;
};

}  // namespace game
