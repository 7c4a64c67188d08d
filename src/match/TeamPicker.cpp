/*
 * Registers a component whose whole state is one team number.
 */
#include "match/TeamPicker.h"

#include "platform/field_codec.h"

namespace game {

void TeamPicker::Describe(platform::TypeInfo<TeamPicker>& t) { t.field("TeamID", &TeamPicker::TeamID); }
PLATFORM_COMPONENT(TeamPicker);

}  // namespace game
