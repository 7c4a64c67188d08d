/*
 * Takes a snapshot of the room and the match settings; it does not follow later changes, so ask
 * again after joining or leaving.
 */
#include "match/GameModeQuery.h"

#include "match/ConnectMenu.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"

namespace game {

GameModeQuery GameModeQuery::Of(platform::World& world) {
  GameModeQuery q;
  const auto& client = platform::net::Network::Of(world).client();
  q.offlineNetwork = client.OfflineMode();
  if (const auto* room = client.CurrentRoom()) {
    q.inRoom = true;
    q.roomMode = room->info.properties.Get<std::string>(protocol::room::GameMode).value_or("");
  }
  // Filled in inside a room as well, so check inRoom before using it.
  if (auto settings = ConnectMenu::instance.get()) q.offlineMode = settings->gameMode;
  return q;
}

bool GameModeQuery::InKillScoringRoom() const {
  return inRoom && (roomMode == protocol::mode::TDM || roomMode == protocol::mode::DM ||
                    roomMode == protocol::mode::YouVsBots);
}

}  // namespace game
