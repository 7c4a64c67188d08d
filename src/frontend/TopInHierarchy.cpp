/*
 * Registers the component with the platform; its one action, publishing itself on Awake, sits in
 * the header.
 */
#include "frontend/TopInHierarchy.h"

#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(TopInHierarchy);

}  // namespace game
