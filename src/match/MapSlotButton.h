#pragma once
// A map tile of the create panel: a click chooses its map for the next room.

#include "platform/behaviour.h"
#include "platform/ui/pointer.h"

namespace game {

class MapSlotButton : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  int MapId = 0;  // index into the connection menu's maps

  static void Describe(platform::TypeInfo<MapSlotButton>& t);
  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData&) override;
};

}  // namespace game
