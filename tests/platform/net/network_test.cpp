// Client worlds on one in-process room server: views, calls by method name, streams, networked objects and
// the network's messages to the scene's components.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform::net::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string ActorText(PlayerId p) { return std::to_string(p.actor); }

// Writes down what reaches it; carries a position in its object's stream.
class NetSpy : public Behaviour, public StreamObserver {
 public:
  std::string tag;
  std::vector<std::string> seen;
  vec3 position{0.0f};
  int health = 100;

  // "Hit" is registered twice, and the argument list picks the receiver: one int goes to Hit, an
  // int and a PlayerId go to HitBy. The CallInfo parameter is not among the arguments a caller
  // passes to RPC.
  static void Describe(TypeInfo<NetSpy>& t) {
    t.field("tag", &NetSpy::tag)
        .message("Hit", &NetSpy::Hit)
        .message("Hit", &NetSpy::HitBy)
        .message("Greet", &NetSpy::Greet)
        .message(kOnConnected, &NetSpy::OnConnected)
        .message(kOnJoinedLobby, &NetSpy::OnJoinedLobby)
        .message(kOnJoinedRoom, &NetSpy::OnJoinedRoom)
        .message(kOnJoinRoomFailed, &NetSpy::OnJoinRoomFailed)
        .message(kOnPlayerEnteredRoom, &NetSpy::OnPlayerEnteredRoom)
        .message(kOnPlayerLeftRoom, &NetSpy::OnPlayerLeftRoom)
        .message(kOnMasterClientSwitched, &NetSpy::OnMasterClientSwitched)
        .message(kOnRoomPropertiesUpdate, &NetSpy::OnRoomPropertiesUpdate)
        .message(kOnOwnershipTransferred, &NetSpy::OnOwnershipTransferred);
  }

  // Records the view as it stands on waking, so the first entry of a networked copy shows whether
  // its id and owner were set before Awake. Without a view nothing is recorded.
  void Awake() override {
    auto view = GetComponent<NetworkView>();
    if (view) seen.push_back("awake view " + std::to_string(view->viewID) + " owner " + ActorText(view->owner()) + (view->isMine() ? " mine" : ""));
  }
  void Hit(int damage) { health -= damage, seen.push_back("Hit " + std::to_string(damage)); }
  // Records shooter, which the caller passed as an argument, beside info.sender, which comes with
  // the call.
  void HitBy(int damage, PlayerId shooter, const CallInfo& info) {
    health -= damage;
    seen.push_back("Hit " + std::to_string(damage) + " by " + ActorText(shooter) + " sent by " + ActorText(info.sender));
  }
  void Greet(std::string text, const CallInfo& info) { seen.push_back("Greet " + text + " from " + ActorText(info.sender)); }
  void OnConnected() { seen.push_back("connected"); }
  void OnJoinedLobby() { seen.push_back("lobby"); }
  void OnJoinedRoom() {
    seen.push_back("joined");
    // Pausing inside the callback stops the queue before the room's buffered objects and calls are
    // delivered.
    if (pauseOnJoin) Network::Of(world()).client().SetQueuePaused(true);
  }
  void OnJoinRoomFailed(int, std::string reason) { seen.push_back("join failed: " + reason); }
  void OnPlayerEnteredRoom(PlayerId p) { seen.push_back("entered " + Network::Of(world()).Player(p)->nickname); }
  // Counts the soldiers while the message is being handled, which shows whether the leaver's
  // objects still exist at that moment. The player may no longer be found, hence the null check.
  void OnPlayerLeftRoom(PlayerId p) {
    const PlayerInfo* info = Network::Of(world()).Player(p);
    seen.push_back("left " + (info ? info->nickname : "?") + " with " + std::to_string(CountSoldiers()) + " soldiers");
  }
  void OnMasterClientSwitched(PlayerId p) { seen.push_back("master " + ActorText(p)); }
  void OnRoomPropertiesUpdate(std::vector<std::string> keys) { seen.push_back("room props " + keys.at(0)); }
  void OnOwnershipTransferred(int view, PlayerId owner, PlayerId) {
    seen.push_back("owner of " + std::to_string(view) + " is " + ActorText(owner));
  }

  // Both branches must handle the same values in the same order, position and then health, because
  // the reader takes them as the writer sent them.
  void OnSerializeNetworkView(Stream& stream, const CallInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(position);
      stream.SendNext(health);
    } else {
      stream.ReceiveNext(position);
      stream.ReceiveNext(health);
    }
  }

  int CountSoldiers() const {
    int n = 0;
    for (auto& spy : world().FindObjectsOfType<NetSpy>())
      if (spy->tag == "soldier") ++n;
    return n;
  }

  bool pauseOnJoin = false;
};
PLATFORM_COMPONENT(NetSpy);

// The content directory is found from this source file's path as it was compiled, so the tests
// need the source tree in place when they run.
WorldOptions ContentOptions() {
  auto o = TestWorld::Quiet();
  o.contentDir = std::filesystem::path(__FILE__).parent_path() / "content";
  return o;
}

// Each world has its own client, and all of them reach one room server through net unless a test
// replaces the connector. Nothing moves by itself: a test acts on a world, calls Step or StepUntil
// to carry the messages, and then reads what the spies recorded.
class NetworkTest : public ::testing::Test {
 protected:
  NetworkTest() : serverTransport(net.Listen()) {
    serverLog.SetEcho(false);
    server = std::make_unique<RoomServer>(*serverTransport, serverLog);
  }

  // Makes a world with the Arena scene loaded and its client set up but not connected. The
  // returned reference stays valid as more worlds are added, since the vector holds pointers.
  TestWorld& AddWorld(const std::string& nickname) {
    auto& w = *worlds.emplace_back(std::make_unique<TestWorld>(ContentOptions()));
    EXPECT_TRUE(w.scenes().LoadScene("Arena"));
    Network& n = Network::Of(w);
    // The connector ignores the address it is given and hands out a loopback link.
    n.SetConnector([this](const std::string&) { return net.Connect(); });
    n.client().SetNickName(nickname);
    // A name ending in a slash covers the templates below it: Characters/Team1/Soldier can be
    // instantiated with only this registered.
    n.client().RegisterNetworkTemplate("Characters/");
    n.client().RegisterNetworkTemplate("Vehicles/Jeep");
    return w;
  }
  TestWorld& Online(const std::string& nickname) {
    TestWorld& w = AddWorld(nickname);
    Network::Of(w).ConnectToRegion("eu", "1.0");
    EXPECT_TRUE(StepUntil([&] { return Network::Of(w).client().InLobby(); }));
    return w;
  }
  // The server runs before the worlds, so what a world sends in one frame is serviced in the next
  // at the earliest. Tests therefore allow a few frames between an action and its effect
  // elsewhere.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      net.Advance(1.0 / 60.0);
      server->Service();
      for (auto& w : worlds) w->Step(1.0f / 60.0f);
    }
  }
  // Tests done() before each frame, so a condition that already holds costs no step. It gives up
  // after 600 frames, ten simulated seconds.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) Step();
    return done();
  }
  // The assertions here end only this helper, not the calling test. The last Step runs every world
  // once more after w is in the room.
  void Enter(TestWorld& w, bool create) {
    Client& c = Network::Of(w).client();
    ASSERT_TRUE(create ? c.CreateRoom("room", {}) : c.JoinRoom("room"));
    ASSERT_TRUE(StepUntil([&] { return c.InRoom(); }));
    Step();
  }
  // Passing true also finds disabled components, which the "menu" spy needs. A missing tag aborts
  // the run, as there is no object to return a reference to.
  static NetSpy& Spy(TestWorld& w, const std::string& tag) {
    for (auto& spy : w.FindObjectsOfType<NetSpy>(true))
      if (spy->tag == tag) return *spy;
    ADD_FAILURE() << "no spy " << tag;
    std::abort();
  }
  static NetworkView& Soldier(TestWorld& w, int view) { return *Network::Of(w).FindView(view); }

  // Declaration order matters: net must exist before the constructor calls Listen on it.
  // Destruction runs in reverse, so the worlds go first, then the server, then its transport, and
  // net last.
  LoopbackNetwork net;
  Log serverLog;
  std::unique_ptr<ServerTransport> serverTransport;
  std::unique_ptr<RoomServer> server;
  std::vector<std::unique_ptr<TestWorld>> worlds;
};

TEST_F(NetworkTest, TheNetworksMessagesReachSceneComponentsDisabledOnesIncluded) {
  TestWorld& a = Online("alice");
  EXPECT_THAT(Spy(a, "menu").seen, ElementsAre("connected", "lobby"));
  EXPECT_FALSE(Spy(a, "menu").enabled());
  Enter(a, true);
  TestWorld& b = Online("bob");
  Enter(b, false);
  EXPECT_THAT(Spy(a, "match").seen, ElementsAre("awake view 1 owner 0 mine", "connected", "lobby", "joined", "entered bob"));
  // Bob's scene view also woke as "mine", because the scene loads before he connects. Only once he
  // is in alice's room does isMine turn false, as checked below.
  EXPECT_THAT(Spy(b, "match").seen, ElementsAre("awake view 1 owner 0 mine", "connected", "lobby", "joined"));
  EXPECT_FALSE(Network::Of(b).FindView(1)->isMine()) << "the scene's views are the master's";
}

TEST_F(NetworkTest, NetworkedCopiesKnowTheirViewBeforeTheyWakeAndAnswerCallsByName) {
  TestWorld& a = Online("alice");
  Enter(a, true);
  TestWorld& b = Online("bob");
  Enter(b, false);
  Ref<GameObject> mine = Network::Of(a).Instantiate("Characters/Team1/Soldier", vec3(1, 2, 3), quat(1, 0, 0, 0));
  ASSERT_TRUE(mine);
  int view = mine->GetComponent<NetworkView>()->viewID;
  // The first object alice instantiates gets 1001, well apart from the scene's own view 1.
  EXPECT_EQ(view, 1001);
  Step(3);
  NetworkView& copy = Soldier(b, view);
  EXPECT_EQ(copy.transform().position(), vec3(1, 2, 3));
  EXPECT_THAT(mine->GetComponent<NetSpy>()->seen, ElementsAre("awake view 1001 owner 1 mine"));
  EXPECT_THAT(copy.GetComponent<NetSpy>()->seen, ElementsAre("awake view 1001 owner 1"));

  // All of these calls are made on bob's copy, so their sender is actor 2. Others leaves bob
  // himself out, which is why the greeting is looked for on alice's side.
  copy.RPC("Hit", Target::All, 5);
  copy.RPC("Hit", Target::AllViaServer, 7, PlayerId{2});
  copy.RPC("Greet", Target::Others, std::string("hi"));
  copy.RPC("NobodyAnswers", Target::All, 1);
  copy.RPC("Hit", Target::All, std::string("five"));
  Step(3);
  // The first entry is the one from Awake and is skipped. The match ignores order and extra
  // entries, since alice's list also holds the greeting.
  for (NetSpy* spy : {mine->GetComponent<NetSpy>().get(), copy.GetComponent<NetSpy>().get()})
    EXPECT_THAT(std::vector<std::string>(spy->seen.begin() + 1, spy->seen.end()),
                ::testing::IsSupersetOf({"Hit 5", "Hit 7 by 2 sent by 2"}));
  EXPECT_THAT(mine->GetComponent<NetSpy>()->seen, Contains("Greet hi from 2"));
  // 100 - 5 - 7 = 88: the call with the string "five" fits neither overload and takes nothing off.
  EXPECT_EQ(mine->GetComponent<NetSpy>()->health, 88);
  // A known method with unsuitable arguments is logged, while a name that nobody answers to passes
  // silently.
  EXPECT_TRUE(a.log().Contains("remote call \"Hit\" on view 1001 from actor 2: no receiver takes these arguments"));
  EXPECT_FALSE(a.log().Contains("NobodyAnswers"));
}

TEST_F(NetworkTest, TheOwnersStreamMovesTheOtherCopies) {
  TestWorld& a = Online("alice");
  Enter(a, true);
  TestWorld& b = Online("bob");
  Enter(b, false);
  Ref<GameObject> mine = Network::Of(a).Instantiate("Characters/Team1/Soldier", vec3(0), quat(1, 0, 0, 0));
  Step(3);
  auto& spy = *mine->GetComponent<NetSpy>();
  spy.position = vec3(4, 0, 2);
  spy.health = 60;
  // Twelve frames are 0.2 s, time for about two updates at the default ten a second.
  Step(12);
  auto& copy = *Soldier(b, 1001).GetComponent<NetSpy>();
  EXPECT_EQ(copy.position, vec3(4, 0, 2));
  EXPECT_EQ(copy.health, 60);
  copy.position = vec3(-1);
  Step(12);
  EXPECT_EQ(spy.position, vec3(4, 0, 2)) << "a copy's writes never travel";
}

TEST_F(NetworkTest, AJoinerLoadingItsMapGetsTheRoomOnlyAfterResuming) {
  TestWorld& a = Online("alice");
  Enter(a, true);
  Network::Of(a).Instantiate("Characters/Team1/Soldier", vec3(0), quat(1, 0, 0, 0));
  // Buffered, so it is kept for later joiners: late's "match" spy ends at 100 - 30 = 70.
  Network::Of(a).FindView(1)->RPC("Hit", Target::AllBuffered, 30);
  Step(3);
  TestWorld& late = Online("late");
  Spy(late, "match").pauseOnJoin = true;
  Network::Of(late).client().JoinRoom("room");
  // Steps a fixed number of frames, leaving time for the join and for anything that might wrongly
  // slip past the paused queue.
  Step(30);
  EXPECT_TRUE(Network::Of(late).client().InRoom());
  EXPECT_EQ(Spy(late, "match").CountSoldiers(), 0);
  EXPECT_EQ(Spy(late, "match").health, 100);
  Network::Of(late).client().SetQueuePaused(false);
  // A single frame after resuming is enough to deliver the whole backlog, the soldier as well as
  // the buffered hit.
  Step();
  EXPECT_EQ(Spy(late, "match").CountSoldiers(), 1);
  EXPECT_EQ(Spy(late, "match").health, 70);
}

TEST_F(NetworkTest, ALeaversObjectsGoAfterItsPlayerLeftMessage) {
  TestWorld& a = Online("alice");
  Enter(a, true);
  TestWorld& b = Online("bob");
  Enter(b, false);
  Network::Of(a).Instantiate("Characters/Team1/Soldier", vec3(0), quat(1, 0, 0, 0));
  Step(3);
  Network::Of(a).client().LeaveRoom();
  Step(3);
  // "with 1 soldiers" proves the order: alice's soldier still existed when bob heard that she had
  // left. The count is zero by the end of the three frames.
  EXPECT_THAT(Spy(b, "match").seen, Contains("left alice with 1 soldiers"));
  EXPECT_THAT(Spy(b, "match").seen, Contains("master 2"));
  EXPECT_EQ(Spy(b, "match").CountSoldiers(), 0);
  EXPECT_EQ(Spy(a, "match").CountSoldiers(), 0) << "leaving takes the room's objects away";
}

TEST_F(NetworkTest, TakeoverViewsChangeHandsOnRequest) {
  TestWorld& a = Online("alice");
  Enter(a, true);
  TestWorld& b = Online("bob");
  Enter(b, false);
  // The last argument allows the view to be taken over; without it the request below would be
  // refused.
  Ref<GameObject> jeep = Network::Of(a).Instantiate("Vehicles/Jeep", vec3(0), quat(1, 0, 0, 0), true);
  Step(3);
  NetworkView& copy = Soldier(b, jeep->GetComponent<NetworkView>()->viewID);
  EXPECT_FALSE(copy.isMine());
  copy.RequestOwnership();
  Step(3);
  EXPECT_TRUE(copy.isMine());
  EXPECT_FALSE(jeep->GetComponent<NetworkView>()->isMine());
  // Bob joined second and so is actor 2. The former owner's copy has to learn of the change as
  // well.
  EXPECT_EQ(jeep->GetComponent<NetworkView>()->owner(), PlayerId{2});
  EXPECT_THAT(Spy(a, "match").seen, Contains("owner of 1001 is 2"));
}

TEST_F(NetworkTest, OfflineEverythingIsLocalAndThereIsNoRoom) {
  TestWorld& solo = AddWorld("solo");
  Network& n = Network::Of(solo);
  n.client().SetOfflineMode(true);
  Ref<GameObject> jeep = n.Instantiate("Vehicles/Jeep", vec3(0), quat(1, 0, 0, 0));
  ASSERT_TRUE(jeep);
  EXPECT_TRUE(jeep->GetComponent<NetworkView>()->isMine());
  jeep->GetComponent<NetworkView>()->RPC("Hit", Target::All, 10);
  // Checked before any Step: offline, the call runs within RPC itself, and 100 - 10 leaves 90.
  EXPECT_EQ(jeep->GetComponent<NetSpy>()->health, 90);
  Step();
  EXPECT_FALSE(n.client().InRoom());
  n.Destroy(*jeep);
  Step();
  // The Ref turns false once its object is destroyed, here after one more frame.
  EXPECT_FALSE(jeep);

  // An offline game's own copy of a networked template has no view id and needs none.
  solo.MakeCurrent();
  solo.Instantiate(*solo.resources().LoadContent<Template>("resources/Vehicles/Jeep"));
  EXPECT_FALSE(solo.log().Contains("has no view id"));
}

TEST_F(NetworkTest, WithoutAServerTheWorldHostsOneOnLocalhost) {
  TestWorld& host = AddWorld("host");
  Network& n = Network::Of(host);
  // Removes the loopback connector that AddWorld installed, so the world has to start a server of
  // its own.
  n.SetConnector(nullptr);
  n.SetLocalPort(0);
  ASSERT_TRUE(n.ConnectToRegion("eu", "1.0"));
  // Only the host is stepped, as the fixture's server takes no part. The sleep lets real time pass
  // for the localhost connection, at least 0.8 s over all 400 rounds.
  for (int i = 0; i < 400 && !n.client().InLobby(); ++i) {
    host.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(n.client().InLobby());
  EXPECT_TRUE(host.log().Contains("room server started on localhost port"));
}

}  // namespace
}  // namespace platform::net::testing
