/*
 * Registers HeldPose as a platform component whose one described field is clip.
 */
#include "net/HeldPose.h"

#include "platform/field_codec.h"

namespace game {

void HeldPose::Describe(platform::TypeInfo<HeldPose>& t) { t.field("clip", &HeldPose::clip); }

PLATFORM_COMPONENT(HeldPose);

}  // namespace game
