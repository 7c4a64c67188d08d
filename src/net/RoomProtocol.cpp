/*
 * Checks team names against the three the game uses and registers the template folders for objects
 * instantiated over the network.
 */
#include "net/RoomProtocol.h"

namespace game::protocol {

bool IsTeamName(const std::string& value) { return value == kSpectators || value == kTeam1Name || value == kTeam2Name; }

void RegisterNetworkedTemplates(platform::net::Client& client) {
  for (const char* folder : {kTeam1Characters, kTeam2Characters, kWaveAi, kRagdolls, kPickups}) client.RegisterNetworkTemplate(folder);
}

}  // namespace game::protocol
