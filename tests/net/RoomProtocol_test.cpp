/*
 * Pins the fixed names of the protocol, with no room or second client: the team names and template
 * paths it accepts, and the properties a lobby lists.
 */
#include <gtest/gtest.h>

#include "net/RoomProtocol.h"
#include "platform/log.h"

namespace game::protocol {
namespace {

TEST(RoomProtocol, TeamNamesAreTheThreeOfTheProtocol) {
  for (const char* name : {"Spectators", "Survival Woman", "Survival Man"}) EXPECT_TRUE(IsTeamName(name)) << name;
  // The match is exact, case included: "Survival Man" passes and "survival man" does not.
  for (const char* name : {"", "Zombies", "team_1", "survival man"}) EXPECT_FALSE(IsTeamName(name)) << name;
}

TEST(RoomProtocol, OnlyTheProtocolsTemplateFoldersTravel) {
  platform::Log log;
  log.SetEcho(false);
  platform::net::Client client(log, [] { return 0.0; });
  RegisterNetworkedTemplates(client);
  for (const char* name : {"Characters/Team1/Soldier", "Characters/Team2/Medic", "WaveAI/Zombies/Walker"})
    EXPECT_TRUE(client.IsNetworkTemplate(name)) << name;
  // A bare folder, an unknown team, a path that climbs with ".." and a leading slash must all
  // fail.
  for (const char* name : {"Characters/Team1/", "Characters/Team3/Soldier", "WaveAI/../Secret", "/WaveAI/Zombies/Walker",
                           "Vehicles/Jeep"})
    EXPECT_FALSE(client.IsNetworkTemplate(name)) << name;
}

TEST(RoomProtocol, TheLobbyNeverListsAPassword) {
  for (const auto& key : kLobbyProperties) EXPECT_NE(key, "Password");
  EXPECT_EQ(kLobbyProperties.front(), room::MapName);
}

}  // namespace
}  // namespace game::protocol
