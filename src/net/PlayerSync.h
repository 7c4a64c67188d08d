#pragma once
// The table of player characters seated in vehicles, kept by every client from the seat calls it sees, and
// handed by the master client to every player who joins, so that the newcomer shows them seated too.

#include <map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/value.h"
#include "platform/world_local.h"

namespace game {

class PlayerSync : public platform::Behaviour {
 public:
  // Player character view id to the view id of its vehicle; it outlives the scene.
  static inline platform::WorldLocal<std::map<int, int>> playersInVehicle;

  // Replaces or adds the pair.
  static void AddToList(int playerViewId, int vehicleViewId);
  static void RemoveToList(int playerViewId);

  static void Describe(platform::TypeInfo<PlayerSync>& t);
  // Another player connected.
  void OnPlayerEnteredRoom(platform::PlayerId newcomer);
  // From the master, on the newcomer: seats each listed character (pairs of view ids).
  void InitPlayersInVehicleList(std::vector<int> playersInVehicleArray, const platform::CallInfo& info);
};

}  // namespace game
