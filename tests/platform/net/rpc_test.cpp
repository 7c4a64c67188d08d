// Remote calls: targets, order, the sender stamped by the server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three clients share a room and a scene view, and the tests check who runs a remote call, when,
// and what the receiver learns of its sender. A test sends a call by name to a target, then
// compares the recorded rpc lines before and after rig.Step, which tells a run inside the send
// from one on arrival. The number after "from" is the sender's place in the join order: a is 1, b
// is 2, c is 3.
constexpr int kMatchView = 1;  // a view placed in the scene

class RpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.CreateRoom(a, "room");
    rig.Join(b, "room");
    rig.Join(c, "room");
    for (auto* p : {&a, &b, &c}) (*p)->RegisterSceneView(kMatchView);
  }
  // Reading does not clear the record, so a second look at the same peer shows its whole history.
  std::vector<std::string> Calls(NetRig::Peer& p) { return p.events.Only("rpc"); }

  NetRig rig;
  NetRig::Peer& a = rig.Connect("a");
  NetRig::Peer& b = rig.Connect("b");
  NetRig::Peer& c = rig.Connect("c");
};

TEST_F(RpcTest, AllRunsOnTheSenderInsideTheSendAndOnOthersOnArrival) {
  ASSERT_TRUE(b->Rpc(kMatchView, "NewGameOver", Target::All, {}));
  EXPECT_THAT(Calls(b), ElementsAre("rpc 1 NewGameOver from 2"));
  EXPECT_THAT(Calls(a), IsEmpty());
  rig.Step(2);
  EXPECT_THAT(Calls(a), ElementsAre("rpc 1 NewGameOver from 2"));
  EXPECT_THAT(Calls(c), ElementsAre("rpc 1 NewGameOver from 2"));
  EXPECT_THAT(Calls(b), ElementsAre("rpc 1 NewGameOver from 2")) << "the sender runs it once";
}

TEST_F(RpcTest, TargetsReachWhomTheyName) {
  b->Rpc(kMatchView, "SyncWeaponsRPC", Target::Others, MakeArgs(std::string("shot"), 1.5f));
  // Player 3 is c, so c runs both calls while a runs only the first.
  b->RpcTo(kMatchView, "InitPlayersInVehicleList", 3, MakeArgs(std::vector<int>{1001, 2001}));
  rig.Step(2);
  EXPECT_THAT(Calls(a), ElementsAre("rpc 1 SyncWeaponsRPC \"shot\" 1.5 from 2"));
  EXPECT_THAT(Calls(b), IsEmpty());
  EXPECT_THAT(Calls(c), ElementsAre("rpc 1 SyncWeaponsRPC \"shot\" 1.5 from 2", "rpc 1 InitPlayersInVehicleList int[] from 2"));
}

TEST_F(RpcTest, AllViaServerRunsInTheServersOrderOnEveryClientTheSendersIncluded) {
  for (int i = 0; i < 3; ++i) {
    a->Rpc(kMatchView, "WaveStarted", Target::AllViaServer, MakeArgs(i));
    c->Rpc(kMatchView, "ISpawned", Target::AllBufferedViaServer, MakeArgs(10 + i));
    a->Rpc(kMatchView, "SetMaxAi", Target::AllViaServer, MakeArgs(20 + i));
  }
  EXPECT_THAT(Calls(a), IsEmpty()) << "not before the echo";
  rig.Step(3);
  // How the two senders' calls interleave is not fixed here; a's list serves as the reference the
  // others must equal.
  auto order = Calls(a);
  EXPECT_EQ(order.size(), 9u);
  EXPECT_EQ(Calls(b), order);
  EXPECT_EQ(Calls(c), order);
  // Each sender's own calls keep their order.
  EXPECT_THAT(c.events.Only("rpc 1 ISpawned"), ElementsAre("rpc 1 ISpawned 10 from 3", "rpc 1 ISpawned 11 from 3", "rpc 1 ISpawned 12 from 3"));
}

TEST_F(RpcTest, ReceiversLearnTheSenderAndTheServerTimeOfTheSend) {
  std::vector<MessageInfo> seen;
  struct Capture : Recorder {
    std::vector<MessageInfo>* seen;
    void OnRpc(int, const std::string&, const Args&, const MessageInfo& info) override { seen->push_back(info); }
  } capture;
  // Set before the next Step, since OnRpc writes through this pointer as soon as a call arrives.
  capture.seen = &seen;
  a->SetListener(&capture);
  // Lets the clock run on first, so that a timestamp left at zero would fall below the lower
  // bound.
  rig.Step(30);
  double before = rig.server->Time();
  c->Rpc(kMatchView, "GameOverRMM", Target::AllBufferedViaServer, MakeArgs(c->ServerTime()));
  rig.Step(2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].sender, PlayerId{3});
  EXPECT_EQ(seen[0].view, kMatchView);
  EXPECT_GE(seen[0].timestamp, before);
  EXPECT_LE(seen[0].timestamp, rig.server->Time());
}

TEST_F(RpcTest, WhatCannotTravelIsRefusedAtTheSender) {
  EXPECT_FALSE(a->Rpc(kMatchView, "Hit", Target::All, MakeArgs(Ref<GameObject>())));
  EXPECT_FALSE(a->Rpc(kMatchView, "SendChatMessage", Target::All, MakeArgs(std::string(kMaxStringBytes + 1, 'x'))));
  EXPECT_FALSE(a->Rpc(kMatchView, "Scores", Target::All, MakeArgs(std::vector<int>(kMaxArrayLength + 1, 0))));
  // Checked before the step because Target::All runs on the sender inside the send, so a refusal
  // that came too late would already show here.
  EXPECT_THAT(Calls(a), IsEmpty()) << "a refused call runs nowhere";
  EXPECT_TRUE(a.log.Contains("an object handle does not travel"));
  rig.Step(2);
  EXPECT_THAT(Calls(b), IsEmpty());
}

}  // namespace
}  // namespace platform::net::testing
