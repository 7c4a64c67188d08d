#pragma once
// Whether this world plays inside a room of the networking package: the offline components stand aside then.

#include "platform/net/network.h"

namespace game {

inline bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }

}  // namespace game
