/*
 * Registers a component that has no state or behaviour of its own.
 */
#include "player/Player.h"

#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(Player);

}  // namespace game
