#pragma once
// What a room server is told to check and keep beyond the protocol's own rules, by the game that runs it.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/net/limits.h"

namespace platform::net {

// What the server checks of a remote call before it relays it, as every receiver of the call does.
enum class CallRule : std::uint8_t {
  MasterOnly,   // only the room's master sends it
  NamesSender,  // its player arguments name the sender, unless the sender controls the view
};

struct RoomServerOptions {
  // The template names (or folders ending in '/') clients may instantiate over the network; empty leaves the
  // check to the receivers.
  std::set<std::string> networkTemplates;
  // By method name; calls without a rule go to their receivers unchecked.
  std::map<std::string, CallRule> callRules;
  // Calls whose effects add up (damage): a scene view keeps them for later joiners as one call whose first
  // argument is the sum of theirs, instead of the latest.
  std::set<std::string> summedCalls;
  // What one address may hold at once; a load generator on one machine raises them.
  int maxPeersPerAddress = kMaxPeersPerAddress;
  int maxRoomsPerAddress = kMaxRoomsPerAddress;
};

}  // namespace platform::net
