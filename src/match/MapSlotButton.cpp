/*
 * Makes a clicked tile's MapId the connection menu's selected map; without a menu the click
 * changes nothing.
 */
#include "match/MapSlotButton.h"

#include "match/ConnectMenu.h"
#include "platform/field_codec.h"

namespace game {

void MapSlotButton::Describe(platform::TypeInfo<MapSlotButton>& t) { t.field("MapId", &MapSlotButton::MapId); }
PLATFORM_COMPONENT(MapSlotButton);

void MapSlotButton::OnPointerClick(const platform::ui::PointerEventData&) {
  if (auto menu = ConnectMenu::instance.get()) menu->selectedMap = MapId;
}

}  // namespace game
