// The client on its own: offline play, the delivery point, the shared clock, latency and loss.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const glm::vec3 kOrigin(0.0f);
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

TEST(Client, OfflineModeRunsCallsObjectsAndOwnershipLocallyAndIsNoRoom) {
  NetRig rig;
  auto& solo = rig.Add("solo");
  solo->RegisterNetworkTemplate("Vehicles/Jeep");
  solo->SetOfflineMode(true);
  // Going offline is reported through the delivery point too, so "connected" comes with an update
  // and not from inside SetOfflineMode.
  rig.Step();
  EXPECT_THAT(solo.events.Take(), ElementsAre("connected"));
  EXPECT_TRUE(solo->IsConnectedAndReady());
  EXPECT_FALSE(solo->InRoom());
  EXPECT_FALSE(solo->InLobby());

  int jeep = solo->Instantiate("Vehicles/Jeep", kOrigin, kIdentity, false, true);
  EXPECT_THAT(solo.events.Take(), ElementsAre("instantiate Vehicles/Jeep " + std::to_string(jeep) + " owner 1"));
  EXPECT_TRUE(solo->IsMine(jeep));
  EXPECT_TRUE(solo->IsMine(77)) << "every view is the local player's";
  // Three targets, three outcomes: AllBuffered runs at once, Others reaches nobody because there
  // are no other players, and AllViaServer waits for the next update as if it had made the trip.
  solo->Rpc(jeep, "NetStartEngine", Target::AllBuffered, {});
  solo->Rpc(jeep, "StopAudios", Target::Others, {});
  solo->Rpc(jeep, "SetOnVehicle", Target::AllViaServer, MakeArgs(jeep));
  EXPECT_THAT(solo.events.Take(), ElementsAre("rpc " + std::to_string(jeep) + " NetStartEngine from 1"));
  rig.Step();
  EXPECT_THAT(solo.events.Take(), ElementsAre("rpc " + std::to_string(jeep) + " SetOnVehicle " + std::to_string(jeep) + " from 1"));

  ASSERT_TRUE(solo->CreateRoom("alone", {}));
  rig.Step();
  EXPECT_THAT(solo.events.Take(), ElementsAre("created room", "joined room"));
  EXPECT_TRUE(solo->InRoom());
  EXPECT_TRUE(solo->IsMasterClient());
  solo->SetRoomProperties({{"Team1Score", 1}});
  rig.Step();
  EXPECT_THAT(solo.events.Take(), ElementsAre("room props Team1Score=1"));
  ASSERT_TRUE(solo->LeaveRoom());
  rig.Step();
  EXPECT_THAT(solo.events.Take(), ElementsAre("left room"));
  // The room was created, changed and left without one connection to the rig's server.
  EXPECT_EQ(rig.server->PeerCount(), 0u);
}

TEST(Client, WithoutARoomCallsStayLocalEvenWhenConnected) {
  NetRig rig;
  auto& p = rig.Connect("p");
  p->Rpc(3, "ExitVehicle", Target::All, {});
  EXPECT_THAT(p.events.Take(), ElementsAre("rpc 3 ExitVehicle from 1"));
  // Three more frames would bring an echo if the call had also gone through the server. The call
  // names sender 1 although the actor number outside a room is 0.
  rig.Step(3);
  EXPECT_THAT(p.events.Take(), IsEmpty());
  EXPECT_EQ(p->ActorNumber(), 0);
}

TEST(Client, NothingArrivesWhileTheQueueIsPausedAndEverythingAfterInOrder) {
  NetRig rig;
  auto& a = rig.Connect("a");
  auto& b = rig.Connect("b");
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  b->SetQueuePaused(true);
  // A property change, a call and a player change are sent in turn, so the order checked below
  // spans different kinds of message and not just one queue of calls.
  a->SetRoomProperties({{"RefTime", 3.0f}});
  a->Rpc(1, "init", Target::All, MakeArgs(3.0));
  a->SetLocalPlayerProperties({{"TeamName", std::string("Spectators")}});
  rig.Step(10);
  // Reads the list without Take, so that nothing is cleared before the later check.
  EXPECT_THAT(b.events.events, IsEmpty());
  EXPECT_FALSE(b->CurrentRoom()->info.properties.Has("RefTime")) << "state changes with its callbacks";
  b->SetQueuePaused(false);
  rig.Step();
  EXPECT_THAT(b.events.Take(),
              ElementsAre("room props RefTime=3", "rpc 1 init 3 from 1", "player props a TeamName=\"Spectators\""));
}

TEST(Client, ServerTimeAndPingFollowTheServerThroughLatency) {
  NetRig rig;
  rig.net.SetLatency(0.05);
  auto& p = rig.Add("p");
  EXPECT_EQ(p->ServerTime(), 0.0) << "not synchronised yet";
  // The gap sets the server's clock well ahead of the client's 0, so the match below can only come
  // from synchronising.
  rig.Step(120);  // the server has been running for two seconds
  p->Connect(rig.net.Connect(), "eu", "1.0");
  ASSERT_TRUE(rig.StepUntil([&] { return p->InLobby(); }));
  rig.Step(180);
  EXPECT_NEAR(p->ServerTime(), rig.server->Time(), 0.02);
  EXPECT_NEAR(p->Ping(), 100 + 17, 20);  // two latencies and about a frame of waiting
}

TEST(Client, LossDropsOnlyStreams) {
  NetRig rig;
  auto& a = rig.Connect("a");
  auto& b = rig.Connect("b");
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  a->RegisterSceneView(1);
  b->RegisterSceneView(1);
  int moved = 0;  // a state that changes every update, so every one is sent
  a.events.stream = [&moved](int, Args& out) { out = MakeArgs(++moved); };
  rig.net.SetLoss(0.5);
  // Calls without a Delivery argument are reliable, so all 20 must arrive although half of the
  // traffic is lost.
  for (int i = 0; i < 20; ++i) a->Rpc(1, "SendChatMessage", Target::Others, MakeArgs(std::to_string(i), std::string()));
  rig.Step(600);
  EXPECT_EQ(b.events.Only("rpc").size(), 20u);
  auto streams = b.events.Only("stream").size();
  // The band is wide, centred on 50, because which updates get lost is a matter of chance. It
  // fails if hardly any are dropped or nearly all are.
  EXPECT_GT(streams, 20u);
  EXPECT_LT(streams, 80u);
}

TEST(Client, ObjectsMadeOrDestroyedWhileStreamsAreWrittenAreWalkedAsTheyStandOnceEachInOrder) {
  NetRig rig;
  auto& a = rig.Connect("a");
  rig.CreateRoom(a, "room");
  a->RegisterNetworkTemplate("Vehicles/Jeep");
  a->RegisterSceneView(1);
  int first = a->Instantiate("Vehicles/Jeep", kOrigin, kIdentity);
  int second = a->Instantiate("Vehicles/Jeep", kOrigin, kIdentity);
  int third = a->Instantiate("Vehicles/Jeep", kOrigin, kIdentity);
  int made = 0;
  std::vector<std::vector<int>> sends;
  a.events.stream = [&](int view, Args& out) {
    // The scene view is walked first, so its turn opens the list for a new round. Were another
    // view to come first, back() would be called on an empty vector.
    if (view == 1) sends.emplace_back();
    sends.back().push_back(view);
    out = MakeArgs(view);
    // Objects are made and destroyed in the first round only; the second shows what was left.
    if (sends.size() != 1) return;
    if (view == 1) {
      a->Destroy(second);  // one the walk has not reached
      made = a->Instantiate("Vehicles/Jeep", kOrigin, kIdentity);
    }
    if (view == first) a->Destroy(first);  // the one being written
  };
  rig.Step(12);
  ASSERT_GE(sends.size(), 2u);
  EXPECT_GT(made, third);
  // Second is gone before its turn, first is still written because it goes during its own turn,
  // and made joins the same round at the end, as its id is the highest.
  EXPECT_THAT(sends[0], ElementsAre(1, first, third, made));
  EXPECT_THAT(sends[1], ElementsAre(1, third, made));
}

TEST(Client, PlayersFarFromAThinnedViewOrTurnedAwayGetFewerOfItsUpdatesAndStillSeeWhereItStops) {
  NetRig rig;
  auto& a = rig.Connect("a");
  rig.CreateRoom(a, "room");
  struct Receiver {
    const char* name;
    glm::vec3 at, forward;
    // The first receiver is the yardstick with 1.0, and the others are measured against what it
    // got.
    double share;  // of the updates a player near it and facing it gets
  };
  const Receiver receivers[] = {
      {"near, facing it", {0, 0, 3}, {0, 0, -1}, 1.0},
      {"at 25 m", {25, 0, 0}, {-1, 0, 0}, 1.0 / 2},
      {"at 60 m, turned away", {60, 0, 0}, {1, 0, 0}, 1.0 / 3},
      {"10 m off, turned away", {0, 0, 10}, {0, 0, 1}, 1.0 / 2},
      {"30 m off, turned away", {0, 0, 30}, {0, 0, 1}, 1.0 / 3},
  };
  std::vector<NetRig::Peer*> peers;
  for (const auto& r : receivers) {
    auto& p = rig.Connect(r.name);
    rig.Join(p, "room");
    p->RegisterSceneView(1);
    p->SetFocus(r.at, r.forward);
    // Kept in the order of receivers, so that one index serves both lists. The rig holds peers by
    // unique_ptr, so these pointers stay valid while more connect.
    peers.push_back(&p);
  }
  a->RegisterSceneView(1);
  a->ThinFarAway(1);
  float x = 0;
  a.events.stream = [&x](int, Args& out) { out = MakeArgs(glm::vec3(x, 0, 0), std::string("run")); };
  // Lets the focus settings and the first updates go through before anything is counted.
  rig.Step(30);
  rig.TakeAll();
  for (int frame = 0; frame < 600; ++frame) {
    // In all x moves 480 * 0.005 = 2.4, little enough to keep the receivers' distances about as
    // listed. The last 120 frames stand still, time for the final position to reach those who get
    // fewer updates.
    if (frame < 480) x += 0.005f;  // then it stops
    rig.Step();
  }
  auto all = peers.front()->events.Only("stream 1");
  ASSERT_GE(all.size(), 50u) << "every update that changes something reaches a player near it";
  for (std::size_t i = 1; i < peers.size(); ++i) {
    auto seen = peers[i]->events.Only("stream 1");
    // The share, and the whole updates besides.
    double share = static_cast<double>(seen.size()) / static_cast<double>(all.size());
    // With 60 updates at the near player, a share of one half must give between 29 and 37.
    EXPECT_GT(share, receivers[i].share - 0.02) << receivers[i].name;
    EXPECT_LT(share, receivers[i].share + 0.12) << receivers[i].name;
    ASSERT_FALSE(seen.empty()) << receivers[i].name;
    // Thinning may skip positions on the way but not the last one, or the view would stay wrong
    // for as long as it stands still.
    EXPECT_EQ(seen.back(), all.back()) << receivers[i].name << " sees it where it stopped";
  }
  // A player who comes near gets them all again.
  NetRig::Peer& far = *peers[2];
  // This is the player who stood 60 m off and turned away; now it is near and faces the view. The
  // 30 frames after let the new focus take hold before counting.
  far->SetFocus(glm::vec3(4, 0, 0), glm::vec3(-1, 0, 0));
  rig.Step(30);
  rig.TakeAll();
  for (int frame = 0; frame < 120; ++frame) {
    x += 0.005f;
    rig.Step();
  }
  EXPECT_EQ(far.events.Only("stream 1").size(), peers.front()->events.Only("stream 1").size());
}

TEST(Client, LossDropsOnlyCallsSentLossyAndKeepsBufferedCallsReliable) {
  NetRig rig;
  auto& a = rig.Connect("a");
  auto& b = rig.Connect("b");
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  a->RegisterSceneView(1);
  b->RegisterSceneView(1);
  rig.net.SetLoss(0.5);
  for (int i = 0; i < 40; ++i) {
    // The same loss hits three kinds of call in each frame, so they differ only in target and
    // delivery.
    a->Rpc(1, "SyncWeaponsRPC", Target::Others, MakeArgs(std::to_string(i)), Delivery::Unreliable);
    a->Rpc(1, "SendChatMessage", Target::Others, MakeArgs(std::to_string(i)));
    // Kept for joiners, so it travels reliably whatever the sender asks.
    a->Rpc(1, "SetCurrentWave", Target::AllBuffered, MakeArgs(i), Delivery::Unreliable);
    rig.Step();
  }
  rig.Step(60);
  std::vector<std::string> chat, waves;
  for (int i = 0; i < 40; ++i) {
    chat.push_back("rpc 1 SendChatMessage \"" + std::to_string(i) + "\" from 1");
    waves.push_back("rpc 1 SetCurrentWave " + std::to_string(i) + " from 1");
  }
  // Comparing whole lists catches a lost call, a repeated one and one out of order alike.
  EXPECT_EQ(b.events.Only("rpc 1 SendChatMessage"), chat);
  EXPECT_EQ(b.events.Only("rpc 1 SetCurrentWave"), waves);
  auto shots = b.events.Only("rpc 1 SyncWeaponsRPC").size();
  // About 20 of the 40 are expected; the wide bounds allow for chance.
  EXPECT_GT(shots, 5u);
  EXPECT_LT(shots, 35u);
}

TEST(Client, LosingTheServerReportsDisconnectedWhileStillInTheRoom) {
  NetRig rig;
  auto& a = rig.Connect("a");
  rig.CreateRoom(a, "room");
  // Reads the client's state inside the callback, since after Update returns it has already left
  // the room.
  struct Watch : Recorder {
    Client* client = nullptr;
    bool inRoomWhenDisconnected = false;
    void OnDisconnected(const std::string&) override { inRoomWhenDisconnected = client->InRoom(); }
  } watch;
  watch.client = a.client.get();
  a->SetListener(&watch);
  // The server goes first because it was built on a reference to the transport.
  rig.server.reset();
  rig.serverTransport.reset();
  // Updates the client directly: rig.Step would call Service on the server that was just reset.
  a->Update();
  EXPECT_TRUE(watch.inRoomWhenDisconnected);
  EXPECT_FALSE(a->InRoom());
  EXPECT_FALSE(a->IsConnected());
}

}  // namespace
}  // namespace platform::net::testing
