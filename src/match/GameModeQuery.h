#pragma once
// Which mode a map scene is serving: the room's "GameMode" in a room, the match settings' mode offline.

#include <string>

namespace platform {
class World;
}

namespace game {

struct GameModeQuery {
  // In a room: whether the client has a current room.
  bool inRoom = false;
  std::string roomMode;     // the room's "GameMode"; empty when not in a room or unset
  std::string offlineMode;  // ConnectMenu.instance.gameMode; empty without match settings
  bool offlineNetwork = false;  // the network package's offline mode (the campaign menu's)

  static GameModeQuery Of(platform::World& world);
  // "TDM", "DM" and "YouVsBots": the modes with team or free-for-all kill scoring.
  bool InKillScoringRoom() const;
};

}  // namespace game
