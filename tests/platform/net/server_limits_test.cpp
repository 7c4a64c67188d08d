// What one peer can make the room server keep or send is bounded where it is asked for: each refusal is a
// line, and what is stored can always be sent to the next joiner and to every lobby member.

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;

// n keys of bytes-long strings.
Properties Bulk(int n, std::size_t bytes, const std::string& prefix = "k") {
  // The prefix keeps the keys of separate calls apart. Bulk(60, 4000) holds 240000 bytes of text
  // before any key or framing is counted.
  Properties p;
  for (int i = 0; i < n; ++i) p.Set(prefix + std::to_string(i), std::string(bytes, 'x'));
  return p;
}

TEST(ServerLimits, PlayersLeavingAsInactiveNeverFillTheRoom) {
  NetRig rig;
  auto& host = rig.Connect("host");
  rig.CreateRoom(host, "room");
  RawPeer churner = rig.ConnectRaw("churner");
  // With the host in one seat, the room is full after kMaxPlayersPerRoom - 1 rounds, so each of
  // the last two rounds has to push out an inactive player.
  for (int i = 0; i < kMaxPlayersPerRoom + 1; ++i) {
    churner.Send(JoinRoomRequest{"room", ""});
    // True leaves the player in the room's list as inactive, which is why the seats run out
    // although the churner is never there for long.
    churner.Send(LeaveRoomRequest{true});
    rig.Step();
  }
  // The host saw each leave, and the two forgotten go for good.
  EXPECT_EQ(host.events.Only("left churner inactive").size(), static_cast<std::size_t>(kMaxPlayersPerRoom + 1));
  // The text also matches the "inactive" lines, so this counts every leave plus the two final
  // removals.
  EXPECT_EQ(host.events.Only("left churner").size(), static_cast<std::size_t>(kMaxPlayersPerRoom + 1 + 2));
  auto& late = rig.Connect("late");
  rig.Join(late, "room");
  // The list includes inactive players: the host, the late joiner and the churner's remaining
  // seats.
  EXPECT_EQ(late->CurrentRoom()->players.size(), static_cast<std::size_t>(kMaxPlayersPerRoom));
  // Seats 100 and 101 of the churner, and the late joiner's, each made room by forgetting one.
  EXPECT_EQ(rig.serverLog.Count("forgets inactive player churner"), 3);
  EXPECT_FALSE(rig.serverLog.Contains("could not encode"));
  EXPECT_EQ(host->CurrentRoom()->players.size(), static_cast<std::size_t>(kMaxPlayersPerRoom));
}

TEST(ServerLimits, OversizedTablesAreRefusedWhenWrittenAndTheRoomStaysJoinable) {
  NetRig rig;
  auto& host = rig.Connect("host");
  auto& watcher = rig.Connect("watcher");
  RoomOptions options;
  // A key named here is also shown in the lobby, which puts Map under the lobby's own limit
  // besides the room's.
  options.lobbyKeys = {"Map"};
  options.customProperties = {{"Map", std::string("Outpost")}};
  rig.CreateRoom(host, "room", options);

  struct Case {
    int actor;
    Properties values;
    std::string line;
  };
  RawPeer rogue = rig.ConnectRaw("rogue");
  rogue.Send(JoinRoomRequest{"room", ""});
  rig.Step(2);
  // Actor 2 is the rogue's own table and 0 is the room's. The expected text stops after the
  // leading digits, as in 240 for 240000 and a little more, so the test does not depend on the
  // exact overhead.
  for (const Case& c : {Case{2, Bulk(60, 4000), "the table would take 240"},
                        Case{0, Bulk(60, 4000), "the table would take 240"},
                        Case{0, {{"Map", std::string(400, 'x')}}, "the lobby's properties would take 40"}}) {
    rogue.Send(SetPropertiesRequest{c.actor, c.values, {}, 7});
    rig.Step(2);
    EXPECT_TRUE(rig.serverLog.Contains("dropped a property write from rogue: " + c.line)) << c.line;
  }
  // Small writes add up to the limit and no further.
  for (int i = 0; i < 20; ++i) rogue.Send(SetPropertiesRequest{2, Bulk(1, 100, "p" + std::to_string(i)), {}, 8});
  rig.Step(2);
  EXPECT_EQ(rig.serverLog.Count("bytes, over " + std::to_string(kMaxPlayerPropertyBytes)), 7);

  auto& joiner = rig.Connect("joiner");
  rig.Join(joiner, "room");
  EXPECT_EQ(joiner->CurrentRoom()->players.size(), 3u);
  // The refused write left the old value standing; nothing of it was stored in part.
  EXPECT_EQ(*joiner->CurrentRoom()->info.properties.Get<std::string>("Map"), "Outpost");
  joiner->LeaveRoom();
  // Gives the room list time to reach the watcher, who gets updates at a limited rate.
  rig.Step(30);
  ASSERT_EQ(watcher->RoomList().size(), 1u);
  EXPECT_EQ(*watcher->RoomList()[0].properties.Get<std::string>("Map"), "Outpost");

  auto& creator = rig.Connect("creator");
  options.customProperties = Bulk(60, 4000);
  // The client accepts the request and sends it; the refusal comes from the server and shows up as
  // an event after the steps.
  ASSERT_TRUE(creator->CreateRoom("big", options));
  rig.Step(3);
  EXPECT_THAT(creator.events.Only("create"), ElementsAre("create failed: invalid request"));
  EXPECT_FALSE(rig.serverLog.Contains("could not encode"));
}

TEST(ServerLimits, AJoinerIsToldTheLatestCallOfEachNameOnASceneViewAndEveryCallOnAnObject) {
  RoomServerOptions options;
  // Calls named here are replayed to a joiner as one call with the sum of their arguments.
  options.summedCalls = {"Hurt"};
  NetRig rig(options);
  auto& host = rig.Connect("host");
  rig.CreateRoom(host, "room");
  host->RegisterSceneView(1);
  host->RegisterNetworkTemplate("Soldier");
  int soldier = host->Instantiate("Soldier", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 1; i <= 5; ++i) {
    host->Rpc(1, "SetAiRemaining", Target::AllBuffered, MakeArgs(i));
    host->Rpc(1, "AiSpawned", Target::AllBuffered, MakeArgs(100 + i));
    host->Rpc(soldier, "_DoDamage", Target::AllBuffered, MakeArgs(i));
    // The five values are 1.5, 3, 4.5, 6 and 7.5, which add up to 22.5.
    host->Rpc(1, "Hurt", Target::AllBuffered, MakeArgs(i * 1.5f));
  }
  // Counted into the sum, this would turn 22.5 into -77.5.
  host->Rpc(1, "Hurt", Target::AllBuffered, MakeArgs(-100.0f));  // no damage heals
  rig.Step(2);
  auto& joiner = rig.Connect("joiner");
  // The view and the template are registered before joining, so the replayed calls and objects
  // find them on arrival.
  joiner->RegisterSceneView(1);
  joiner->RegisterNetworkTemplate("Soldier");
  ASSERT_TRUE(joiner->JoinRoom("room"));
  ASSERT_TRUE(rig.StepUntil([&] { return joiner->InRoom(); }));
  rig.Step(2);
  // A replayed call stands where its latest sending stood: round five's SetAiRemaining and
  // AiSpawned come after _DoDamage 4 and before _DoDamage 5. The scene view keeps one call per
  // name, the soldier all five.
  EXPECT_THAT(joiner.events.Only("rpc"),
              ElementsAre("rpc 1001 _DoDamage 1 from 1", "rpc 1001 _DoDamage 2 from 1", "rpc 1001 _DoDamage 3 from 1",
                          "rpc 1001 _DoDamage 4 from 1", "rpc 1 SetAiRemaining 5 from 1", "rpc 1 AiSpawned 105 from 1",
                          "rpc 1001 _DoDamage 5 from 1", "rpc 1 Hurt 22.5 from 1"));
}

TEST(ServerLimits, BufferedBytesAreBoundedAndAFullBufferNeverStopsASpawn) {
  NetRig rig;
  auto& host = rig.Connect("host");
  rig.CreateRoom(host, "room");
  host->RegisterNetworkTemplate("Soldier");
  int soldier = host->Instantiate("Soldier", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Args bulk;
  for (int i = 0; i < 32; ++i) bulk.push_back(std::string(4000, 'x'));
  // One call carries 32 * 4000 = 128000 bytes of text. The division rounds down, so fit is the
  // number of whole calls the buffer takes, and the loop sends two more.
  const int fit = static_cast<int>(kMaxBufferedBytesPerRoom / (32 * 4000));
  for (int i = 0; i < fit + 2; ++i) {
    host->Rpc(soldier, "Bulk", Target::AllBuffered, bulk);
    rig.net.Advance(1.0);  // within the sender's budget
    rig.Step();
  }
  EXPECT_EQ(rig.serverLog.Count("dropped the buffering of \"Bulk\" from host: the room keeps no more than"), 2);
  // Spawned once the buffer is full; the joiner below must still be told of it.
  int second = host->Instantiate("Soldier", glm::vec3(1.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  rig.Step(2);
  auto& joiner = rig.Connect("joiner");
  joiner->RegisterNetworkTemplate("Soldier");
  ASSERT_TRUE(joiner->JoinRoom("room"));
  ASSERT_TRUE(rig.StepUntil([&] { return joiner->InRoom(); }));
  rig.Step(2);
  // Exactly the buffered calls are replayed, without the two that came too late.
  EXPECT_EQ(joiner.events.Only("rpc 1001 Bulk").size(), static_cast<std::size_t>(fit));
  EXPECT_THAT(joiner.events.Only("instantiate"),
              ElementsAre("instantiate Soldier 1001 owner 1", "instantiate Soldier " + std::to_string(second) + " owner 1"));
}

TEST(ServerLimits, LobbiesNobodyIsInAreDropped) {
  NetRig rig;
  for (int i = 0; i < 50; ++i) {
    // A different version each time puts every visitor in a lobby of its own.
    RawPeer visitor = rig.ConnectRaw("visitor", "eu", "version " + std::to_string(i));
    // Lets the server take in the visitor before the link goes; otherwise there might be no lobby
    // to drop.
    rig.Step();
    visitor.link->Disconnect();
    rig.Step();
  }
  EXPECT_EQ(rig.server->LobbyCount(), 0u);
  auto& stays = rig.Connect("stays");
  rig.Step();
  EXPECT_EQ(rig.server->LobbyCount(), 1u);
  EXPECT_TRUE(stays->InLobby());
}

TEST(ServerLimits, RoomListsReachAWatcherAtAFewASecondAndEndUpToDate) {
  NetRig rig;
  auto& host = rig.Connect("host");
  auto& watcher = rig.Connect("watcher");
  RoomOptions options;
  options.lobbyKeys = {"Score"};
  rig.CreateRoom(host, "room", options);
  rig.Step(30);
  // Discards the lists sent so far, so the count below covers only the score changes.
  watcher.events.Take();
  for (int frame = 0; frame < 60; ++frame) {
    // The values run without a gap from 0 to 59 * 6 + 5 = 359, the score the watcher must end
    // with.
    for (int i = 0; i < 6; ++i) host->SetRoomProperties({{"Score", frame * 6 + i}});
    rig.Step();
  }
  rig.Step(30);
  // 360 changes in a second; the watcher's burst, then the rate, over a second and a half.
  std::size_t lists = watcher.events.Only("room list").size();
  EXPECT_GE(lists, static_cast<std::size_t>(kRoomListBurst));
  // The last + 1 leaves room for one list more than the burst and the steady rate give.
  EXPECT_LE(lists, static_cast<std::size_t>(kRoomListBurst + 1.5 * kRoomListsPerSecond + 1));
  ASSERT_EQ(watcher->RoomList().size(), 1u);
  EXPECT_EQ(*watcher->RoomList()[0].properties.Get<int>("Score"), 359);
}

TEST(ServerLimits, APeerOverItsSendBudgetIsHeldBackWithALineUntilItSlowsDown) {
  NetRig rig;
  RawPeer flooder = rig.ConnectRaw("flooder");
  rig.Step();
  // Empties the queue of whatever connecting brought, so that what follows is pongs alone.
  flooder.Received();
  for (int i = 0; i < 2000; ++i) flooder.Send(Ping{static_cast<double>(i)});
  rig.Step();
  auto pongs = flooder.Received();
  // A peer may save up two seconds' worth. At the 400 a second in the log line, 800 of the 2000
  // pings are answered and 1200 dropped.
  EXPECT_EQ(pongs.size(), static_cast<std::size_t>(2 * kPeerMessagesPerSecond));
  // The flood gets one line when it starts; the number dropped follows once a message passes
  // again.
  EXPECT_EQ(rig.serverLog.Count("dropped a message from flooder: over the 400 messages or 256 KB"), 1);
  // A second's pause refills part of the budget, which lets the next ping through and brings out
  // the closing line.
  rig.net.Advance(1.0);
  flooder.Send(Ping{1.0});
  rig.Step();
  EXPECT_EQ(flooder.Received().size(), 1u);
  EXPECT_TRUE(rig.serverLog.Contains("dropped " + std::to_string(2000 - pongs.size()) +
                                     " messages from flooder over its send budget"));
}

TEST(ServerLimits, OneAddressHoldsABoundedNumberOfConnectionsRoomsAndObjects) {
  NetRig rig;
  const std::string machine = "10.0.0.7";
  std::vector<RawPeer> ends;
  for (int i = 0; i < kMaxPeersPerAddress; ++i) {
    ends.push_back(RawPeer{rig.net.Connect(machine)});
    ends.back().Send(Hello{kProtocolVersion, "eu", "1.0", "end" + std::to_string(i)});
  }
  RawPeer extra{rig.net.Connect(machine)};
  rig.Step(2);
  EXPECT_EQ(rig.serverLog.Count("already holds " + std::to_string(kMaxPeersPerAddress) + " connections"), 1);
  bool told = false;
  for (const auto& m : extra.Received())
    if (auto* refused = std::get_if<Refused>(&m)) told = refused->reason == machine + " already holds " + std::to_string(kMaxPeersPerAddress) + " connections";
  EXPECT_TRUE(told);
  EXPECT_TRUE(rig.Connect("neighbour")->InLobby()) << "another address is let in";

  // Each end asks for a room of its own; the machine gets its share of them.
  for (int i = 0; i <= kMaxRoomsPerAddress; ++i) ends[i].Send(CreateRoomRequest{"room" + std::to_string(i), {}});
  rig.Step(2);
  EXPECT_EQ(rig.server->RoomCount(), static_cast<std::size_t>(kMaxRoomsPerAddress));
  EXPECT_EQ(rig.serverLog.Count("dropped a room creation from end8: its address already holds 8 rooms"), 1);
  // A room that closes, and a connection that goes, give their place back.
  ends[0].Send(LeaveRoomRequest{false});
  ends[kMaxRoomsPerAddress].Send(CreateRoomRequest{"again", {}});
  ends.back().link->Disconnect();
  rig.Step(2);
  EXPECT_EQ(rig.server->RoomCount(), static_cast<std::size_t>(kMaxRoomsPerAddress));
  RawPeer returning{rig.net.Connect(machine)};
  returning.Send(Hello{kProtocolVersion, "eu", "1.0", "returning"});
  rig.Step(2);
  // Still one refusal in all, so the returning connection took the place of the one that left.
  EXPECT_EQ(rig.serverLog.Count("already holds " + std::to_string(kMaxPeersPerAddress) + " connections"), 1);

  // Objects: a room keeps its bound, whoever instantiates them; joiners take actors 2, 3, ...
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  // An actor's numbers start at its block's base plus 1, so a block of 1000 views gives 999
  // objects.
  constexpr int kPerActor = kViewsPerActor - 1;
  for (int i = 0; i <= static_cast<int>(kMaxObjectsPerRoom); ++i) {
    // Starts after the ends that asked for rooms and moves on to the next one when an actor's
    // numbers are used up.
    RawPeer& end = ends[kMaxRoomsPerAddress + 1 + i / kPerActor];
    if (i % kPerActor == 0) {
      end.Send(JoinRoomRequest{"room1", ""});
      // The join has to be handled first, because the view numbers below rely on the actor this
      // end is given.
      rig.Step();
    }
    int actor = 2 + i / kPerActor;
    // With 1000 views per actor, i = 998 gives actor 2 and view 2999, and i = 999 gives actor 3
    // and view 3001.
    end.Send(InstantiateRequest{actor * kViewsPerActor + 1 + i % kPerActor, "Soldier", glm::vec3(0.0f), upright, false, false});
    if (i % 400 == 399) {
      rig.net.Advance(1.0);  // within each end's budget, and none falls silent
      for (auto& e : ends) e.Send(Ping{rig.net.Now()});
      rig.Step();
    }
  }
  rig.Step(2);
  // The loop asks for one object beyond the bound, and only that one is refused.
  EXPECT_EQ(rig.serverLog.Count("the room holds " + std::to_string(kMaxObjectsPerRoom) + " networked objects"), 1);
}

}  // namespace
}  // namespace platform::net::testing
