#pragma once
// Reading the room's mode and the local player's properties, and raising scores the way every scorer does:
// room scores with an expected old value (several clients raise them), the player's own counters plainly
// (only their owner writes them).

#include <functional>
#include <string>

#include "platform/world.h"

namespace game::room {

// The room's "GameMode"; empty outside a room, so that every mode test fails there.
std::string GameMode(platform::World& world);
bool IsMode(platform::World& world, const char* mode);
// The local player's "TeamName"; empty outside a room.
std::string LocalTeamName(platform::World& world);
// Adds one to a room score; when another client's raise came first, reads the stored value again and retries.
// raised, when given, learns the score this raise stored once the server took it.
void RaiseRoomScore(platform::World& world, const char* key, std::function<void(int score)> raised = {});
// Adds one to a counter of the local player's own properties ("Kills").
void RaiseLocalCounter(platform::World& world, const char* key);

}  // namespace game::room
