/*
 * Brings a newcomer up to date on who sits in which vehicle. PlayerNetworkController adds an entry
 * when it seats a character and removes it when the character gets out. When a player enters, the
 * master client flattens the table into one list and sends it to that player. The newcomer's
 * client runs SetOnVehicle on each character it finds, which fills its own table in turn.
 */
#include "net/PlayerSync.h"

#include <string>

#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"

namespace game {

namespace {

// The static methods have no component to ask for its world, so they take the current one.
platform::Log& LogOf() { return platform::World::Current().log(); }

}  // namespace

void PlayerSync::Describe(platform::TypeInfo<PlayerSync>& t) {
  t.message(platform::net::kOnPlayerEnteredRoom, &PlayerSync::OnPlayerEnteredRoom)
      .message(protocol::InitPlayersInVehicleList.name, &PlayerSync::InitPlayersInVehicleList);
}
PLATFORM_COMPONENT(PlayerSync);

void PlayerSync::AddToList(int playerViewId, int vehicleViewId) {
  // A character that changes vehicles keeps a single entry, with the newer vehicle.
  playersInVehicle.get()[playerViewId] = vehicleViewId;
  LogOf().Info("PlayerSync - AddToList: playerViewId " + std::to_string(playerViewId) +
               " vehicleViewId: " + std::to_string(vehicleViewId));
}

void PlayerSync::RemoveToList(int playerViewId) {
  if (playersInVehicle.get().erase(playerViewId) == 0) return;
  LogOf().Info("PlayerSync - RemoveToList: " + std::to_string(playerViewId));
}

void PlayerSync::OnPlayerEnteredRoom(platform::PlayerId newcomer) {
  auto& network = platform::net::Network::Of(world());
  world().log().Info(std::string("PlayerSync - OnPlayerConnected - isMasterClient: ") +
                     (network.IsMaster(newcomer) ? "True" : "False") + " actor: " + std::to_string(newcomer.actor));
  // Other clients stop here, so the newcomer gets the list from the master alone.
  if (!network.client().IsMasterClient()) return;
  std::vector<int> pairs;
  // Characters 12 and 15 in vehicles 40 and 41 become 12, 40, 15, 41; the count logged below is
  // then 4, not 2.
  for (const auto& [player, vehicle] : playersInVehicle.get()) {
    pairs.push_back(player);
    pairs.push_back(vehicle);
  }
  const platform::net::PlayerInfo* info = network.Player(newcomer);
  world().log().Info("PlayerSync - SendPlayersInVehicle -  count: " + std::to_string(pairs.size()) +
                     " to player: " + (info ? info->nickname : std::string()));
  if (auto view = GetComponent<platform::net::NetworkView>())
    protocol::InitPlayersInVehicleList.Send(*view, newcomer, pairs);
}

void PlayerSync::InitPlayersInVehicleList(std::vector<int> playersInVehicleArray, const platform::CallInfo& info) {
  auto& network = platform::net::Network::Of(world());
  if (!network.IsMaster(info.sender)) {
    world().log().Error("PlayerSync: dropped \"InitPlayersInVehicleList\" from actor " +
                        std::to_string(info.sender.actor) + ", who is not the master client");
    return;
  }
  const auto& pairs = playersInVehicleArray;
  world().log().Info("PlayerSync - InitPlayersInVehicleList -  count: " + std::to_string(pairs.size()));
  // An odd number left at the end has no partner and is ignored: with five numbers i takes 0 and 2
  // and stops at 4. An empty list seats nobody.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto view = network.FindView(pairs[i]);
    auto character = view ? view->GetComponent<PlayerNetworkController>() : nullptr;
    // A character the newcomer has not got cannot be seated; its own later seat calls will do.
    if (!character) {
      world().log().Info("PlayerSync - no character of view " + std::to_string(pairs[i]) + " to seat");
      continue;
    }
    character->SetOnVehicle(pairs[i + 1]);
  }
}

}  // namespace game
