#include "weapons/WalkSway.h"

#include "platform/field_codec.h"

namespace game {

void WalkSway::Describe(platform::TypeInfo<WalkSway>& t) { t.field("bobbingAmount", &WalkSway::bobbingAmount); }
PLATFORM_COMPONENT(WalkSway);

}  // namespace game
