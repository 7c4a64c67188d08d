#include "player/CharacterAnimation.h"

#include "platform/field_codec.h"

namespace game {

void CharacterAnimation::Describe(platform::TypeInfo<CharacterAnimation>&) {}
PLATFORM_COMPONENT(CharacterAnimation);

}  // namespace game
