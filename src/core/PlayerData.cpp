/*
 * Counts score records per team. The constructor and later team changes both go through the
 * teamName setter, which is what moves the counts.
 */
#include "core/PlayerData.h"

#include "net/RoomProtocol.h"
#include "platform/world.h"

namespace game {

namespace {
struct HeadCounts {
  int team1 = 0;
  int team2 = 0;
};
platform::WorldLocal<HeadCounts> counts;

void Count(const std::string& team, int delta) {
  if (team == protocol::kTeam1Name) counts->team1 += delta;
  else if (team == protocol::kTeam2Name) counts->team2 += delta;
}
}  // namespace

PlayerData::PlayerData(std::string name, std::string teamName, int kills, int deaths, int level, int ping)
    : name(std::move(name)), level(level), ping(ping), _kills(kills), _deaths(deaths) {
  this->teamName(std::move(teamName));
}

void PlayerData::teamName(std::string value) {
  // The old name must be counted out before it is overwritten. A change from team 1 to team 2
  // gives -1 and +1; a name that is neither team changes nothing.
  Count(_teamName, -1);
  _teamName = std::move(value);
  Count(_teamName, +1);
}

int PlayerData::team1Count() { return counts->team1; }
int PlayerData::team2Count() { return counts->team2; }

}  // namespace game
