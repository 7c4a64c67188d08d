// Creating, listing and joining rooms through the room server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;

RoomOptions MatchOptions(std::string mode, int maxPlayers = 4) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.customProperties = {{"MapName", std::string("Depot")}, {"GameMode", std::move(mode)}, {"MaxKills", 20}};
  // MaxKills is left out on purpose of what tests compare: the room list shows the two keys named
  // here, while a player inside the room sees all three.
  o.lobbyKeys = {"MapName", "GameMode"};
  return o;
}

TEST(Lobby, CreatedRoomIsListedWithItsLobbyKeysAndJoinedByName) {
  NetRig rig;
  auto& alice = rig.Connect("alice");
  auto& bob = rig.Connect("bob");
  rig.CreateRoom(alice, "Room 1: DM", MatchOptions("DM"));
  EXPECT_TRUE(alice->IsMasterClient());
  EXPECT_EQ(alice->ActorNumber(), 1);

  // The lobby hears of the new room with a later frame, not within CreateRoom.
  rig.Step();
  ASSERT_EQ(bob->RoomList().size(), 1u);
  const RoomInfo& listed = bob->RoomList()[0];
  EXPECT_EQ(listed.name, "Room 1: DM");
  EXPECT_EQ(listed.playerCount, 1);
  EXPECT_EQ(listed.maxPlayers, 4);
  EXPECT_FALSE(listed.locked);
  EXPECT_EQ(listed.properties, (Properties{{"MapName", std::string("Depot")}, {"GameMode", std::string("DM")}}));
  EXPECT_EQ(bob->CountOfRooms(), 1);
  // Both players count towards the total, but only alice is in a room so far.
  EXPECT_EQ(bob->CountOfPlayers(), 2);
  EXPECT_EQ(bob->CountOfPlayersInRooms(), 1);

  ASSERT_TRUE(bob->JoinRoom("Room 1: DM"));
  ASSERT_TRUE(rig.StepUntil([&] { return bob->InRoom(); }));
  rig.Step();
  EXPECT_THAT(bob.events.Only("joined"), ElementsAre("joined room"));
  EXPECT_THAT(alice.events.Only("entered"), ElementsAre("entered bob"));
  EXPECT_EQ(bob->ActorNumber(), 2);
  EXPECT_FALSE(bob->IsMasterClient());
  // Not a lobby key, so this value can only have come with the room itself.
  EXPECT_EQ(bob->CurrentRoom()->info.properties.Get<int>("MaxKills"), 20);
  EXPECT_EQ(bob->CurrentRoom()->players.size(), 2u);
  EXPECT_EQ(bob->CurrentRoom()->Player(1)->nickname, "alice");
  EXPECT_TRUE(rig.serverLog.Contains("room \"Room 1: DM\" created by alice"));
  EXPECT_TRUE(rig.serverLog.Contains("bob joined room \"Room 1: DM\" as actor 2"));
}

TEST(Lobby, RefusedJoinsReportTheirReason) {
  NetRig rig;
  auto& host = rig.Connect("host");
  auto& second = rig.Connect("second");
  rig.CreateRoom(host, "duel", MatchOptions("DM", 2));
  // With two places, the host and this player fill the room.
  rig.Join(second, "duel");

  RoomOptions locked = MatchOptions("TDM");
  locked.password = "hunter2";
  auto& other = rig.Connect("other");
  rig.CreateRoom(other, "locked", locked);
  auto& closer = rig.Connect("closer");
  rig.CreateRoom(closer, "closed");
  closer->SetRoomOpen(false);
  // Gives the closing request time to reach the server before anyone tries to join.
  rig.Step(2);

  struct Case {
    std::string room, password, reason;
  };
  for (const Case& c : {Case{"duel", "", "join failed: full"}, Case{"closed", "", "join failed: closed"},
                        Case{"locked", "guess", "join failed: wrong password"}, Case{"nowhere", "", "join failed: not found"}}) {
    auto& joiner = rig.Connect("joiner " + c.room);
    // True means only that the request went out; the refusal comes later as an event.
    ASSERT_TRUE(joiner->JoinRoom(c.room, c.password));
    rig.Step(3);
    // The prefix also matches "joined room", so a single matching line proves both the reason and
    // that no join happened.
    EXPECT_THAT(joiner.events.Only("join"), ElementsAre(c.reason)) << c.room;
    EXPECT_FALSE(joiner->InRoom());
    EXPECT_TRUE(joiner->IsConnectedAndReady());
  }

  // The right password lets a player in, which shows that the password alone kept the earlier one
  // out.
  auto& friendOfOther = rig.Connect("friend");
  ASSERT_TRUE(friendOfOther->JoinRoom("locked", "hunter2"));
  EXPECT_TRUE(rig.StepUntil([&] { return friendOfOther->InRoom(); }));
}

TEST(Lobby, LockedRoomShowsOnlyTheLockedFlag) {
  NetRig rig;
  auto& host = rig.Connect("host");
  auto& looker = rig.Connect("looker");
  RoomOptions o = MatchOptions("TDM");
  o.password = "hunter2";
  rig.CreateRoom(host, "locked", o);
  rig.Step();
  ASSERT_EQ(looker->RoomList().size(), 1u);
  EXPECT_TRUE(looker->RoomList()[0].locked);
  // Show puts strings in quotes, so the password is compared in its quoted form.
  for (const auto& [key, value] : looker->RoomList()[0].properties.entries())
    EXPECT_NE(Show(value), "\"hunter2\"") << key;
  EXPECT_FALSE(rig.serverLog.Contains("hunter2"));
}

TEST(Lobby, RandomJoinTakesTheOldestOpenVisibleUnlockedRoomMatchingTheFilter) {
  NetRig rig;
  auto& a = rig.Connect("a");
  auto& b = rig.Connect("b");
  auto& c = rig.Connect("c");
  auto& d = rig.Connect("d");
  RoomOptions locked = MatchOptions("TDM");
  locked.password = "x";
  RoomOptions hidden = MatchOptions("TDM");
  hidden.visible = false;
  // The locked and hidden rooms are older than the plain "tdm" one, so taking simply the oldest
  // TDM room would give the wrong answer.
  rig.CreateRoom(a, "dm", MatchOptions("DM"));
  rig.CreateRoom(b, "locked tdm", locked);
  rig.CreateRoom(c, "hidden tdm", hidden);
  rig.CreateRoom(d, "tdm", MatchOptions("TDM"));

  auto& quick = rig.Connect("quick");
  ASSERT_TRUE(quick->JoinRandomRoom({{"GameMode", std::string("TDM")}}));
  ASSERT_TRUE(rig.StepUntil([&] { return quick->InRoom(); }));
  EXPECT_EQ(quick->CurrentRoom()->info.name, "tdm");

  auto& picky = rig.Connect("picky");
  ASSERT_TRUE(picky->JoinRandomRoom({{"GameMode", std::string("GunGame")}}));
  rig.Step(3);
  EXPECT_THAT(picky.events.Only("random"), ElementsAre("random join failed"));

  auto& any = rig.Connect("any");
  // With an empty filter the mode no longer matters, and "dm" wins as the first room created.
  ASSERT_TRUE(any->JoinRandomRoom({}, 4));
  ASSERT_TRUE(rig.StepUntil([&] { return any->InRoom(); }));
  EXPECT_EQ(any->CurrentRoom()->info.name, "dm");
}

TEST(Lobby, RegionsAndGameVersionsAreSeparateLobbies) {
  NetRig rig;
  auto& host = rig.Connect("host", "eu", "1.0");
  rig.CreateRoom(host, "eu room");
  auto& sameLobby = rig.Connect("same", "eu", "1.0");
  auto& otherVersion = rig.Connect("older", "eu", "2.0");
  auto& otherRegion = rig.Connect("far", "us", "1.0");
  rig.Step();
  EXPECT_EQ(sameLobby->RoomList().size(), 1u);
  EXPECT_TRUE(otherVersion->RoomList().empty());
  EXPECT_TRUE(otherRegion->RoomList().empty());
  // Knowing the name does not help across versions: the server answers as if there were no such
  // room.
  ASSERT_TRUE(otherVersion->JoinRoom("eu room"));
  rig.Step(3);
  EXPECT_THAT(otherVersion.events.Only("join"), ElementsAre("join failed: not found"));

  // Uses Add and not the rig's Connect, which waits for the lobby and would fail the test, as this
  // client never gets there.
  auto& nowhere = rig.Add("lost");
  nowhere->Connect(rig.net.Connect(), "moon", "1.0");
  rig.Step(3);
  EXPECT_THAT(nowhere.events.events, ElementsAre("disconnected: unknown region \"moon\""));
}

TEST(Lobby, RoomListFollowsEveryChangeAndTheLastPlayerClosesTheRoom) {
  NetRig rig;
  auto& host = rig.Connect("host");
  auto& guest = rig.Connect("guest");
  auto& watcher = rig.Connect("watcher");
  RoomOptions o;
  o.visible = false;
  rig.CreateRoom(host, "later");
  rig.CreateRoom(guest, "hidden", o);
  rig.Step();
  EXPECT_EQ(watcher->RoomList().size(), 1u);
  // The count takes in the hidden room that the list leaves out.
  EXPECT_EQ(watcher->CountOfRooms(), 2);

  guest->SetRoomVisible(true);
  // The host was alone in "later", so leaving closes it, and the client goes back to the lobby by
  // itself.
  host->LeaveRoom();
  rig.Step(3);
  ASSERT_EQ(watcher->RoomList().size(), 1u);
  EXPECT_EQ(watcher->RoomList()[0].name, "hidden");
  EXPECT_THAT(host.events.Take(), ElementsAre("left room", "joined lobby", "room list"));
  EXPECT_TRUE(rig.serverLog.Contains("room \"later\" closed"));

  // Refused on the spot by the client, which knows it is in a room. A name in use is known only to
  // the server, so the call below returns true and fails later by event.
  ASSERT_TRUE(guest->CreateRoom("second", {}) == false);  // already in a room
  EXPECT_TRUE(guest.log.Contains("already in a room"));
  ASSERT_TRUE(host->CreateRoom("hidden", {}));
  rig.Step(3);
  EXPECT_THAT(host.events.Only("create"), ElementsAre("create failed: name in use"));
}

}  // namespace
}  // namespace platform::net::testing
