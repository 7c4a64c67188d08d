#include "net/DrawPlayerName.h"

#include "platform/field_codec.h"

namespace game {

void DrawPlayerName::Describe(platform::TypeInfo<DrawPlayerName>&) {}
PLATFORM_COMPONENT(DrawPlayerName);

}  // namespace game
