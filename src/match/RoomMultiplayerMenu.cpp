#include "match/RoomMultiplayerMenu.h"

#include "core/GameResources.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"

namespace game {

namespace {

int CountTeam(platform::World& world, const std::string& teamName) {
  int count = 0;
  for (const auto* player : platform::net::Network::Of(world).Players())
    if (player->properties.Get<std::string>(protocol::player::TeamName) == teamName) ++count;
  return count;
}

}  // namespace

void RoomMultiplayerMenu::AllTeams::Describe(platform::TypeInfo<AllTeams>& t) { t.field("teamName", &AllTeams::teamName); }

void RoomMultiplayerMenu::Describe(platform::TypeInfo<RoomMultiplayerMenu>& t) {
  t.field("rankUpText", &RoomMultiplayerMenu::rankUpText)
      .field("buyMenu", &RoomMultiplayerMenu::buyMenu)
      .field("buyGunMenu", &RoomMultiplayerMenu::buyGunMenu)
      .field("team_1", &RoomMultiplayerMenu::team_1)
      .field("team_2", &RoomMultiplayerMenu::team_2)
      .field("roomCamera", &RoomMultiplayerMenu::roomCamera)
      .field("weaponsAvailableGrid", &RoomMultiplayerMenu::weaponsAvailableGrid);
}

void RoomMultiplayerMenu::Awake() { instance = Self<RoomMultiplayerMenu>(); }

int RoomMultiplayerMenu::Team1Count() const { return CountTeam(world(), team_1.teamName); }
int RoomMultiplayerMenu::Team2Count() const { return CountTeam(world(), team_2.teamName); }

void RoomMultiplayerMenu::UnlockMovementResumeGame() {
  world().time().SetTimeScale(1);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

PLATFORM_COMPONENT(RoomMultiplayerMenu);

}  // namespace game
