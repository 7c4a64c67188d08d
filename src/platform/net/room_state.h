#pragma once
// The room a client is in, as it knows it.

#include <map>
#include <string>
#include <vector>

#include "platform/net/types.h"

namespace platform::net {

struct RoomState {
  RoomInfo info;  // every custom property, not only the lobby's
  std::vector<std::string> lobbyKeys;
  std::map<int, PlayerInfo> players;  // by actor number, inactive players included
  int master = 0;

  const PlayerInfo* Player(int actor) const {
    auto it = players.find(actor);
    return it == players.end() ? nullptr : &it->second;
  }
  bool IsActive(int actor) const {
    const PlayerInfo* p = Player(actor);
    return p && !p->inactive;
  }
  int ActiveCount() const {
    int n = 0;
    for (auto& [actor, p] : players) n += p.inactive ? 0 : 1;
    return n;
  }
};

}  // namespace platform::net
