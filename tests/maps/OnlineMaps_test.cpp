// Every online map of the lobby's list as a room: the room opens on it, a second player joins and sees it, and
// the bots, leaving their spawn room by its doors, find their way across the map to the player and attack;
// a player of either team walks out of his spawn room through its barrier and by both side doors.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "match/online_match.h"
#include "net/MultiplayerAi.h"

namespace game::testing {
namespace {

// A room made on one map, which only its maker's game is told of.
class OnlineMapRoom : public OnlineMatch {
 protected:
  void PlayThisMap(const char* name, int bots) {
    map.mapName = name;
    configureRoom = [this, bots](ConnectMenu& menu) {
      menu.allMaps = {map};
      menu.selectedMap = 0;
      menu.maxAi = bots;
    };
  }

  // Walks the player of w from the middle of his team's spawn room out of it: through the barrier (door 0) or
  // out of a side door (+1 north, -1 south), past the wing wall and its crate, then on towards the map's
  // middle until he is clear of the barrier's line. Returns whether he got there.
  bool WalkOut(platform::TestWorld& w, const std::string& name, int team, int door) {
    w.MakeCurrent();
    const platform::Transform& barrier = w.Find(team == 1 ? "Team 1 Base" : "Team 2 Base")->transform();
    const platform::vec3 at = barrier.position();
    const float halfWidth = barrier.localScale().z / 2;
    const float facing = at.x < 0 ? 1.0f : -1.0f;  // towards the middle
    platform::Transform& body = CharacterOf(w, name)->transform();
    body.SetPosition({at.x - facing * 4, 0.1f, at.z});
    Step(5);
    auto leg = [&](float yaw, const std::function<bool(platform::vec3)>& there) {
      body.SetRotation(platform::math::Euler(0, yaw, 0));
      w.input().Hold("W");
      const bool arrived = StepUntil([&] { return there(body.position()); }, 8 * 60);
      w.input().Release("W");
      Step(5);
      return arrived;
    };
    if (door != 0 && !leg(door > 0 ? 0 : 180, [&](platform::vec3 p) { return (p.z - at.z) * door > halfWidth + 7.5f; }))
      return false;
    return leg(facing > 0 ? 90 : -90, [&](platform::vec3 p) { return (p.x - at.x) * facing > 4; });
  }

  AllMaps map;
};

class OnlineMap : public OnlineMapRoom, public ::testing::WithParamInterface<const char*> {};
class SpawnRoomExits : public OnlineMapRoom, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(OnlineMap, ARoomOpensOnItAndABotReachesThePlayer) {
  PlayThisMap(GetParam(), 2);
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

TEST_P(SpawnRoomExits, APlayerLeavesHisSpawnRoomThroughTheBarrierAndBothSideDoors) {
  const auto [name, team] = GetParam();
  PlayThisMap(name, 0);
  auto& player = Play("player", team);
  EXPECT_TRUE(WalkOut(player, "player", team, 0)) << "through the barrier";
  EXPECT_TRUE(WalkOut(player, "player", team, 1)) << "by the north door";
  EXPECT_TRUE(WalkOut(player, "player", team, -1)) << "by the south door";
}

INSTANTIATE_TEST_SUITE_P(Maps, OnlineMap, ::testing::Values("Outpost", "Foundry", "Crossroads"));
INSTANTIATE_TEST_SUITE_P(Maps, SpawnRoomExits,
                         ::testing::Combine(::testing::Values("Outpost", "Foundry", "Crossroads"), ::testing::Values(1, 2)));

}  // namespace
}  // namespace game::testing
