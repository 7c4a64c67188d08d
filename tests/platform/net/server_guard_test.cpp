// The room server against a peer that does not play by the rules: malformed messages and claims it has no
// right to make are dropped with an error line, and the room goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A raw peer sends the room server broken bytes and requests beyond its rights, and the tests
// check that these are logged and leave the other clients untouched. SetUp seats a as actor 1 with
// a soldier, b as actor 2 and the rogue as actor 3, then empties the recorded events and the log,
// so a test sees only what it caused. Several tests end with ExpectRoomGoesOn, which proves that
// calls still flow. The last test turns the direction round and feeds a client bad bytes from a
// bare server end.
constexpr int kMatchView = 1;

// As the game's catalogue marks them.
RoomServerOptions Checks() {
  RoomServerOptions options;
  // Calls absent from this table, such as NewGameOver, are relayed here even when the sender is
  // not the master.
  options.callRules = {{"GameOverRMM", CallRule::MasterOnly}, {"DoDamage", CallRule::NamesSender}};
  return options;
}

class ServerGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a->RegisterNetworkTemplate("Characters/Team1/Soldier");
    b->RegisterNetworkTemplate("Characters/Team1/Soldier");
    rig.CreateRoom(a, "room");
    rig.Join(b, "room");
    for (auto* p : {&a, &b}) (*p)->RegisterSceneView(kMatchView);
    // The first object of actor 1 gets view 1001, the number the expected lines below spell out.
    soldier = a->Instantiate("Characters/Team1/Soldier", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rogue = rig.ConnectRaw("rogue");
    rogue.Send(JoinRoomRequest{"room", ""});
    rig.Step(3);
    // Stops the test early if the rogue has no seat, since the later checks count on it being
    // actor 3.
    ASSERT_EQ(a->CurrentRoom()->players.size(), 3u);
    rig.TakeAll();
    // The joins and the spawn have left lines of their own; without this the exact line counts and
    // the IsEmpty checks would not hold.
    rig.serverLog.Clear();
  }
  // The room still relays calls, the rogue's among them.
  void ExpectRoomGoesOn() {
    rogue.Send(RpcRequest{kMatchView, "SendChatMessage", Target::All, 0, MakeArgs(std::string("hi"), std::string(""))});
    b->Rpc(kMatchView, "NewGameOver", Target::All, {});
    rig.Step(3);
    // Compares a's full list of calls, so a test that let other calls through must empty the
    // events first.
    EXPECT_THAT(a.events.Only("rpc"), ElementsAre("rpc 1 SendChatMessage \"hi\" \"\" from 3", "rpc 1 NewGameOver from 2"));
  }

  // Declared before the peers because their initialisers connect through it.
  NetRig rig{Checks()};
  NetRig::Peer& a = rig.Connect("a");
  NetRig::Peer& b = rig.Connect("b");
  RawPeer rogue;
  int soldier = 0;
};

TEST_F(ServerGuardTest, MalformedMessagesAreDroppedWithAnErrorLine) {
  std::string error;
  // One valid message is the base for the broken ones, so each of those differs from it in a
  // single respect.
  Bytes call = *Encode(ClientMessage(RpcRequest{kMatchView, "Hit", Target::All, 0, MakeArgs(5)}), error);
  Bytes truncated(call.begin(), call.end() - 1);
  Bytes badTarget = call;
  // The index comes to 6: one byte each for type, view and name length, then the three letters of
  // the name.
  badTarget[1 + 1 + 1 + 3] = 9;  // type, view, name length, "Hit", then the target
  Bytes trailing = call;
  trailing.push_back(0);
  for (const Bytes& bytes : {Bytes{}, Bytes{200}, Bytes{0xFF, 0xFF, 0xFF}, truncated, badTarget, trailing}) rogue.SendBytes(bytes);
  rig.Step(2);
  // The count covers all six messages, while the lines below pick out four of the reasons.
  EXPECT_EQ(rig.serverLog.Count("dropped a malformed message from rogue"), 6);
  EXPECT_TRUE(rig.serverLog.Contains("message ends early"));
  EXPECT_TRUE(rig.serverLog.Contains("unknown message type 200"));
  EXPECT_TRUE(rig.serverLog.Contains("enumeration value 9 out of range"));
  EXPECT_TRUE(rig.serverLog.Contains("trailing bytes"));
  EXPECT_THAT(a.events.Only("rpc"), IsEmpty());
  ExpectRoomGoesOn();
}

TEST_F(ServerGuardTest, ClaimsBeyondThePeersRightsAreDropped) {
  Properties before = a->CurrentRoom()->Player(1)->properties;
  // The first field names whose table is written: 1 is a's, while the rogue is actor 3.
  rogue.Send(SetPropertiesRequest{1, {{"Kills", 99}}, {}, 1});
  // View numbers go by actor in blocks of kViewsPerActor, so 1500 lies in a's block and the
  // rogue's own begins at 3001.
  rogue.Send(InstantiateRequest{1500, "Characters/Team1/Soldier", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false, false});
  // This number is within the rogue's block, which leaves the request for a room object as the
  // only ground for refusal.
  rogue.Send(InstantiateRequest{3001, "Characters/Team1/Soldier", glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true, false});
  rogue.Send(DestroyRequest{soldier});
  rogue.Send(OwnershipRequest{soldier});
  rogue.Send(StreamBatch{{{soldier, MakeArgs(glm::vec3(0.0f, -100.0f, 0.0f))}}});
  // With 1000 views per actor this is view 7001, and no actor 7 ever joined.
  rogue.Send(RpcRequest{kViewsPerActor * 7 + 1, "DoDamage", Target::All, 0, MakeArgs(100.0f)});
  rogue.Send(RpcRequest{kMatchView, "InitPlayersInVehicleList", Target::Player, 9, {}});
  rogue.Send(Hello{kProtocolVersion, "us", "1.0", "again"});
  rig.Step(3);

  EXPECT_TRUE(rig.serverLog.Contains("players write only their own properties"));
  EXPECT_TRUE(rig.serverLog.Contains("view 1500 is outside the sender's range"));
  EXPECT_TRUE(rig.serverLog.Contains("only the master creates room objects"));
  EXPECT_TRUE(rig.serverLog.Contains("is not the sender's"));
  EXPECT_TRUE(rig.serverLog.Contains("cannot change hands"));
  EXPECT_TRUE(rig.serverLog.Contains("no view 7001"));
  EXPECT_TRUE(rig.serverLog.Contains("no player 9 in the room"));
  EXPECT_TRUE(rig.serverLog.Contains("already connected"));
  EXPECT_EQ(a->CurrentRoom()->Player(1)->properties, before);
  // The soldier still exists on b and still belongs to a, so neither the destroy nor the ownership
  // request had an effect.
  EXPECT_NE(b->FindView(soldier), nullptr);
  EXPECT_EQ(b->OwnerOf(soldier), 1);
  EXPECT_THAT(b.events.events, IsEmpty());
  ExpectRoomGoesOn();
}

// a is the master (actor 1) and owns the soldier; b is actor 2, the rogue actor 3.
TEST_F(ServerGuardTest, TheGamesCallsAndTheRoomsFlagsAreCheckedOnTheServerWithALineEach) {
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  rogue.Send(RpcRequest{kMatchView, "GameOverRMM", Target::AllBufferedViaServer, 0, MakeArgs(1.0)});
  rogue.Send(RpcRequest{soldier, "DoDamage", Target::All, 0, MakeArgs(100.0f, PlayerId{2})});
  rogue.Send(SetRoomFlagRequest{RoomFlag::Open, false});
  rogue.Send(SetRoomFlagRequest{RoomFlag::Visible, false});
  // Both numbers are in the rogue's own block and neither asks for a room object, so only the NaN
  // here and the infinity in the next request can cause the refusal.
  rogue.Send(InstantiateRequest{3001, "Characters/Team1/Soldier", glm::vec3(nan, 0.0f, 0.0f), upright, false, false});
  rogue.Send(InstantiateRequest{3002, "Characters/Team1/Soldier", glm::vec3(0.0f), glm::quat(inf, 0.0f, 0.0f, 0.0f), false, false});
  rig.Step(3);
  EXPECT_EQ(rig.serverLog.Count("dropped remote call \"GameOverRMM\" from rogue: only the master sends it"), 1);
  EXPECT_EQ(rig.serverLog.Count("dropped remote call \"DoDamage\" from rogue: it names player 2, not its sender"), 1);
  EXPECT_EQ(rig.serverLog.Count("dropped a room flag from rogue: only the master"), 2);
  EXPECT_EQ(rig.serverLog.Count("its position or rotation is not finite"), 2);
  // The counts above add up to 1 + 1 + 2 + 2 = 6, so no request was logged twice and no other line
  // slipped in.
  EXPECT_EQ(rig.serverLog.lines().size(), 6u);
  EXPECT_TRUE(a->CurrentRoom()->info.open);
  EXPECT_TRUE(a->CurrentRoom()->info.visible);
  EXPECT_THAT(b.events.events, IsEmpty());

  // What the rules allow: the master's call, a hit in the sender's own name, and the struck player's client
  // reporting a hit by another.
  a->Rpc(kMatchView, "GameOverRMM", Target::AllBufferedViaServer, MakeArgs(2.0));
  rogue.Send(RpcRequest{soldier, "DoDamage", Target::All, 0, MakeArgs(5.0f, PlayerId{3})});
  // The argument names player 2 although a sends it; it passes here on the soldier, which a owns.
  a->Rpc(soldier, "DoDamage", Target::All, MakeArgs(7.0f, PlayerId{2}));
  rig.Step(3);
  EXPECT_THAT(b.events.Only("rpc"), ElementsAre("rpc 1 GameOverRMM 2 from 1", "rpc 1001 DoDamage 5 player 3 from 3",
                                                "rpc 1001 DoDamage 7 player 2 from 1"));
  // a has recorded these three calls as well, and ExpectRoomGoesOn accepts exactly two.
  rig.TakeAll();
  ExpectRoomGoesOn();
}

TEST_F(ServerGuardTest, StreamsOfViewsTheSenderDoesNotControlAreDroppedWithALine) {
  // One batch names two views, and the server answers with a single line that lists both.
  rogue.Send(StreamBatch{{{soldier, MakeArgs(glm::vec3(0.0f, -100.0f, 0.0f))}, {kMatchView, MakeArgs(1)}}});
  rig.Step(3);
  EXPECT_EQ(rig.serverLog.Count("dropped streams of views 1001, 1 from rogue: the sender does not control them"), 1);
  EXPECT_THAT(b.events.Only("stream"), IsEmpty());
}

// The nickname travels as it is (receivers escape what they show); the server's log shows it escaped.
TEST_F(ServerGuardTest, ANicknameCannotBreakALogLine) {
  // Written to the log as it is, this name would start a new line that reads like a genuine error.
  RawPeer forger = rig.ConnectRaw("eve\nerror: dropped everything\r");
  forger.Send(JoinRoomRequest{"room", ""});
  rig.Step(3);
  // Sent ahead of the leave so that the leave line has to print the new name, tab included.
  rogue.Send(SetNicknameRequest{"rogue\tagain"});
  rogue.Send(LeaveRoomRequest{});
  rig.Step(3);
  EXPECT_EQ(a->CurrentRoom()->Player(4)->nickname, "eve\nerror: dropped everything\r");
  EXPECT_TRUE(rig.serverLog.Contains("eve\\nerror: dropped everything\\r joined room \"room\" as actor 4"));
  EXPECT_TRUE(rig.serverLog.Contains("rogue\\tagain left room \"room\""));
  // Goes through the whole log since SetUp, not only the two lines matched above.
  for (const auto& line : rig.serverLog.lines()) EXPECT_EQ(line.text.find_first_of("\n\r\t"), std::string::npos) << line.text;
}

TEST_F(ServerGuardTest, AClientDropsMalformedMessagesFromTheServer) {
  LoopbackNetwork net;
  auto server = net.Listen();
  Log log;
  log.SetEcho(false);
  Recorder events;
  Client client(log, [&] { return net.Now(); });
  client.SetListener(&events);
  client.Connect(net.Connect(), "eu", "1.0");
  client.Update();
  TransportEvent e;
  // The server end needs its own number for this client before it can send, and the polled events
  // carry it.
  PeerId peer = 0;
  while (server->Poll(e)) peer = e.peer;
  // The message stops after two bytes, so the client runs out of input while decoding it.
  server->Send(peer, Bytes{4, 1}, Delivery::Reliable);
  client.Update();
  EXPECT_TRUE(log.Contains("dropped a malformed message from the server: message ends early"));
  EXPECT_THAT(events.events, IsEmpty());
}

}  // namespace
}  // namespace platform::net::testing
