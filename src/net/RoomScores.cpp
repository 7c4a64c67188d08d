/*
 * Reads room and player properties through the world's network client and raises scores in them. A
 * room score goes through TryRaise, which makes a conditional write and starts over from its
 * callback whenever the server refuses it. The local counter is read and written back once with no
 * condition.
 */
#include "net/RoomScores.h"

#include "net/RoomProtocol.h"
#include "platform/net/network.h"

namespace game::room {

namespace {

platform::net::Client& ClientOf(platform::World& world) { return platform::net::Network::Of(world).client(); }

// A score write that gives up only when the client is no longer in the room.
void TryRaise(platform::net::Client& client, std::string key, std::function<void(int)> raised) {
  const platform::net::RoomState* room = client.CurrentRoom();
  if (!room) return;
  const platform::Value* stored = room->info.properties.Find(key);
  // A score that is missing or not an int counts as 0, so the first raise stores 1.
  int current = stored ? platform::ValueAs<int>(*stored).value_or(0) : 0;
  platform::net::Properties expected{{key, stored ? *stored : platform::Value{}}};
  // With 4 stored, this asks for 5 on condition that 4 is still there. A refusal reads the
  // property afresh, and the caller's callback waits until a write is accepted.
  client.SetRoomProperties({{key, current + 1}}, expected, [&client, key, raised, current](bool accepted) {
    if (!accepted) TryRaise(client, key, raised);
    else if (raised) raised(current + 1);
  });
}

}  // namespace

std::string GameMode(platform::World& world) {
  const auto* room = ClientOf(world).CurrentRoom();
  if (!room) return {};
  return room->info.properties.Get<std::string>(protocol::room::GameMode).value_or("");
}

bool IsMode(platform::World& world, const char* mode) {
  const auto* room = ClientOf(world).CurrentRoom();
  // A room with no mode set yields an empty optional, which equals no string.
  return room && room->info.properties.Get<std::string>(protocol::room::GameMode) == mode;
}

std::string LocalTeamName(platform::World& world) {
  const auto* player = ClientOf(world).LocalPlayer();
  if (!player) return {};
  return player->properties.Get<std::string>(protocol::player::TeamName).value_or("");
}

void RaiseRoomScore(platform::World& world, const char* key, std::function<void(int)> raised) {
  TryRaise(ClientOf(world), key, std::move(raised));
}

void RaiseLocalCounter(platform::World& world, const char* key) {
  auto& client = ClientOf(world);
  const auto* player = client.LocalPlayer();
  if (!player) return;
  client.SetLocalPlayerProperties({{key, player->properties.Get<int>(key).value_or(0) + 1}});
}

}  // namespace game::room
