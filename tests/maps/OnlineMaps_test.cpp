// Every online map of the lobby's list as a room: the room opens on it, a second player joins and sees it, and
// the bots, leaving their spawn room by its doors, find their way across the map to the player and attack.

#include <gtest/gtest.h>

#include "match/online_match.h"
#include "net/MultiplayerAi.h"

namespace game::testing {
namespace {

class OnlineMap : public OnlineMatch, public ::testing::WithParamInterface<const char*> {};

TEST_P(OnlineMap, ARoomOpensOnItAndABotReachesThePlayer) {
  AllMaps map;
  map.mapName = GetParam();
  configureRoom = [&](ConnectMenu& menu) {
    menu.allMaps = {map};
    menu.selectedMap = 0;
    menu.maxAi = 2;
  };
  auto& host = Play("host", 1, "YouVsBots");
  // A joiner's game knows the map as the shipped lobby's list names it.
  auto& guest = Connect("guest");
  Local(guest, ConnectMenu::instance)->allMaps = {map};
  Local(guest, ConnectMenu::instance)->CheckPlayerNameAndRoom();
  C(guest).JoinRoom(roomName);
  EXPECT_TRUE(StepUntil([&] { return guest.scenes().activeScene().name() == GetParam(); })) << "the guest never saw the map";

  // The bots start behind the other team's barrier, which holds them in this mode.
  PlayerDamage& health = Health(host, "host");
  float full = health.currentHp;
  bool reached = StepUntil([&] { return health.currentHp < full; }, 60 * 60);
  EXPECT_TRUE(reached) << "no bot came near enough to hurt the player in a minute";
  host.MakeCurrent();
  EXPECT_GE(host.FindObjectsOfType<MultiplayerAi>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Maps, OnlineMap, ::testing::Values("Outpost", "Foundry", "Crossroads"));

}  // namespace
}  // namespace game::testing
