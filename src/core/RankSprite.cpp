/*
 * Registers the marker component, which adds no fields or methods.
 */
#include "core/RankSprite.h"

#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(RankSprite);

}  // namespace game
