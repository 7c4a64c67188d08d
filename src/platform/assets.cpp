/*
 * Defines Template's constructor and destructor where GameObject is complete, since deleting root_
 * needs it.
 */
#include "platform/assets.h"

#include "platform/game_object.h"

namespace platform {

Template::Template() = default;
Template::~Template() = default;

}  // namespace platform
