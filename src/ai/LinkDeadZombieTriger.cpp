/*
 * Registers the component with the platform; there is nothing to describe.
 */
#include "ai/LinkDeadZombieTriger.h"

#include "platform/type_registry.h"

namespace game {

PLATFORM_COMPONENT(LinkDeadZombieTriger);

}  // namespace game
