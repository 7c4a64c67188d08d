#include "weapons/CameraBob.h"

#include "platform/field_codec.h"

namespace game {

void CameraBob::Describe(platform::TypeInfo<CameraBob>&) {}
PLATFORM_COMPONENT(CameraBob);

}  // namespace game
