#pragma once
// Templates that travel to a room by name: the name is the template's path under resources/.

#include <string>

#include "platform/assets.h"
#include "platform/world.h"

namespace game {

// The network name of `asset`; empty (with an error line) when it is not under resources/, empty without one.
std::string NetworkTemplateName(const platform::Ref<platform::Template>& asset, platform::World& world);
// Lets this client take in copies of `asset` that others make.
void AcceptNetworkTemplate(const platform::Ref<platform::Template>& asset, platform::World& world);

}  // namespace game
