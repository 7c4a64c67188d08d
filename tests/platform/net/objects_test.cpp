// Networked objects: buffered replay to joiners, destruction, ownership and leaving players.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kMatchView = 1;
const glm::vec3 kOrigin(0.0f);
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

class ObjectsTest : public ::testing::Test {
 protected:
  // Connects a client and registers what it may receive before it enters a room. A client that
  // lacks a template drops the instantiations of it, as the last test shows.
  NetRig::Peer& Player(const std::string& name) {
    auto& p = rig.Connect(name);
    for (const char* t : {"Characters/Team1/Soldier", "WaveAI/Zombies/Walker", "Vehicles/Jeep"}) p->RegisterNetworkTemplate(t);
    p->RegisterSceneView(kMatchView);
    return p;
  }
  // Drops everything but calls, instantiations and destructions.
  static std::vector<std::string> Objects(const std::vector<std::string>& events) {
    // Searching backwards from position 0 can match only at the start of the line, so these are
    // prefix tests.
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind("rpc", 0) == 0 || e.rfind("instantiate", 0) == 0 || e.rfind("destroy", 0) == 0) out.push_back(e);
    return out;
  }

  NetRig rig;
};

TEST_F(ObjectsTest, JoinerGetsBufferedCallsAndObjectsInSendOrderOnlyOnceItsQueueResumes) {
  auto& master = Player("master");
  rig.CreateRoom(master, "room");
  master->Rpc(kMatchView, "init", Target::AllBuffered, MakeArgs(5.0));
  // The last argument makes this a room object: it has owner 0 in the joiner's event, and the
  // master controls it.
  int zombie = master->Instantiate("WaveAI/Zombies/Walker", kOrigin, kIdentity, true);
  master->Rpc(kMatchView, "AiSpawned", Target::AllBuffered, MakeArgs(zombie));
  master->Rpc(zombie, "SetAggroSound", Target::AllBuffered, MakeArgs(2));
  master->Rpc(kMatchView, "SetMaxAi", Target::AllBufferedViaServer, MakeArgs(4));
  // Not buffered, so it must be absent from what the joiner is given.
  master->Rpc(kMatchView, "Respawn", Target::All, {});
  rig.Step(3);

  auto& late = Player("late");
  // As the map load does: the queue stops at the joined callback.
  late.events.onEvent = [&](const std::string& e) {
    if (e == "joined room") late->SetQueuePaused(true);
  };
  ASSERT_TRUE(late->JoinRoom("room"));
  rig.Step(20);
  EXPECT_THAT(Objects(late.events.events), IsEmpty());
  late->SetQueuePaused(false);
  EXPECT_THAT(Objects(late.events.events), IsEmpty()) << "nothing is delivered inside the resume";
  // Resuming only lifts the pause; the backlog is delivered by the next Update, in the order it
  // was sent and including the object between the calls that surround it.
  late->Update();
  std::string z = std::to_string(zombie);
  EXPECT_THAT(Objects(late.events.events),
              ElementsAre("rpc 1 init 5 from 1", "instantiate WaveAI/Zombies/Walker " + z + " owner 0",
                          "rpc 1 AiSpawned " + z + " from 1", "rpc " + z + " SetAggroSound 2 from 1",
                          "rpc 1 SetMaxAi 4 from 1"));
  EXPECT_TRUE(late->IsMine(zombie) == false);
  // Owner 0 is no player, so control falls to the master, actor 1.
  EXPECT_EQ(late->ControllerOf(zombie), 1);
}

TEST_F(ObjectsTest, AJoinerSeesWhereEveryViewStandsThoughLossTakesEveryStreamUpdate) {
  auto& master = Player("master");
  rig.CreateRoom(master, "room");
  float x = 0;
  std::string clip = "run";
  // x and clip are captured by reference, so each update carries their values at that moment.
  master.events.stream = [&](int, Args& out) { out = MakeArgs(x, clip); };
  // It runs past a whole update, changes its clip and stops before the next one.
  for (int frame = 0; frame < 90; ++frame) {
    x += 0.05f;
    rig.Step();
  }
  clip = "idle";
  // Half a second with nothing moving, while the network still delivers, lets the final values
  // reach the server.
  rig.Step(30);
  // From here every lossy message is lost, yet late still connects and joins. The view's state can
  // therefore reach it only by reliable delivery.
  rig.net.SetLoss(1.0);
  auto& late = Player("late");
  ASSERT_TRUE(late->JoinRoom("room"));
  rig.Step(30);
  auto seen = late.events.Only("stream 1");
  ASSERT_FALSE(seen.empty()) << "nothing of the view reached the joiner";
  // The expected number is formatted from the same accumulated x, so float rounding in the 90
  // additions does not matter.
  EXPECT_EQ(seen.back(), "stream 1 " + Show(Value(x)) + " \"idle\" from 1");
}

TEST_F(ObjectsTest, DestroyingAnObjectRemovesItsBufferedCalls) {
  auto& master = Player("master");
  auto& other = Player("other");
  rig.CreateRoom(master, "room");
  rig.Join(other, "room");
  int bot = master->Instantiate("WaveAI/Zombies/Walker", kOrigin, kIdentity, true);
  master->Rpc(bot, "SetAttackSound", Target::AllBuffered, MakeArgs(1));
  // A call buffered by someone other than the master, to show that destruction clears calls from
  // every sender.
  other->Rpc(bot, "ApplyDamage", Target::AllBuffered, MakeArgs(30, PlayerId{2}));
  rig.Step(3);
  master->Destroy(bot);
  // Read before any Step: the master's own copy is destroyed within the call, while the other
  // client hears of it later.
  EXPECT_EQ(master.events.events.back(), "destroy " + std::to_string(bot)) << "the own copy goes at once";
  master->Rpc(kMatchView, "SetCurrentWave", Target::AllBuffered, MakeArgs(2, 10.0));
  rig.Step(3);
  EXPECT_THAT(other.events.Only("destroy"), ElementsAre("destroy " + std::to_string(bot)));
  EXPECT_EQ(other->FindView(bot), nullptr);

  auto& late = Player("late");
  ASSERT_TRUE(late->JoinRoom("room"));
  ASSERT_TRUE(rig.StepUntil([&] { return late->InRoom(); }));
  rig.Step();
  // The bot leaves no trace for a joiner: no instantiation, no calls and no destruction, just the
  // call made after it was gone.
  EXPECT_THAT(Objects(late.events.events), ElementsAre("rpc 1 SetCurrentWave 2 10 from 1"));
}

TEST_F(ObjectsTest, OwnershipPassesOnRequestOnlyForTransferableViews) {
  auto& a = Player("a");
  auto& b = Player("b");
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  // The two flags are the room object flag, false here, and the transferable flag, true. The
  // soldier below has neither.
  int jeep = a->Instantiate("Vehicles/Jeep", kOrigin, kIdentity, false, true);
  int soldier = a->Instantiate("Characters/Team1/Soldier", kOrigin, kIdentity);
  rig.Step(3);
  EXPECT_TRUE(a->IsMine(jeep));
  EXPECT_FALSE(b->IsMine(jeep));
  rig.TakeAll();

  b->RequestOwnership(jeep);
  b->RequestOwnership(soldier);
  // The refusal is made by b's own client, since it is logged before a frame has run.
  EXPECT_TRUE(b.log.Contains("cannot take over view " + std::to_string(soldier)));
  rig.Step(3);
  std::string j = std::to_string(jeep);
  EXPECT_THAT(a.events.Take(), ElementsAre("ownership request " + j + " by b", "owner " + j + " 1->2"));
  EXPECT_THAT(b.events.Take(), ElementsAre("owner " + j + " 1->2"));
  EXPECT_TRUE(b->IsMine(jeep));
  EXPECT_FALSE(a->IsMine(jeep));
  EXPECT_EQ(a->OwnerOf(soldier), 1);

  // The new owner's stream is the one that counts.
  int frames = 0;
  // Counts its own writes, so the first update a receives should carry 1.
  b.events.stream = [&](int view, Args& out) {
    if (view == jeep) out = MakeArgs(glm::vec3(1.0f, 2.0f, 3.0f), ++frames);
  };
  a.events.stream = [&](int view, Args& out) {
    if (view == jeep) out = MakeArgs(glm::vec3(9.0f), -1);
  };
  // Sixty frames are one second, so ten updates are expected, and the bounds allow one either way.
  rig.Step(60);
  auto streams = a.events.Only("stream " + j);
  EXPECT_GE(streams.size(), 9u);
  EXPECT_LE(streams.size(), 11u) << "ten a second by default";
  EXPECT_EQ(streams.front(), "stream " + j + " (1,2,3) 1 from 2");
  EXPECT_THAT(b.events.Only("stream"), IsEmpty()) << "a's writes for a view it no longer runs are not asked for";
}

TEST_F(ObjectsTest, ALeaversObjectsGoAfterPlayerLeftAndRoomObjectsPassToTheNewMaster) {
  auto& a = Player("a");
  auto& b = Player("b");
  auto& c = Player("c");
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  rig.Join(c, "room");
  int soldier = a->Instantiate("Characters/Team1/Soldier", kOrigin, kIdentity);
  int zombie = a->Instantiate("WaveAI/Zombies/Walker", kOrigin, kIdentity, true);
  int jeep = c->Instantiate("Vehicles/Jeep", kOrigin, kIdentity, false, true);
  rig.Step(3);
  // The jeep now belongs to a but was created by c. When a leaves it goes back to c, actor 3,
  // instead of being destroyed like the soldier.
  a->RequestOwnership(jeep);
  rig.Step(3);
  rig.TakeAll();

  a->LeaveRoom();
  rig.Step(3);
  std::string s = std::to_string(soldier), j = std::to_string(jeep);
  // The order is part of the check: the leaving comes first, then the objects are settled, and the
  // new master is named last. The zombie has no event of its own, as its owner stays 0 and only
  // its controller changes.
  for (auto* p : {&b, &c})
    EXPECT_THAT(p->events.Take(), ElementsAre("left a", "destroy " + s, "owner " + j + " 1->3", "master b"));
  EXPECT_TRUE(b->IsMasterClient());
  EXPECT_TRUE(b->IsMine(zombie));
  EXPECT_FALSE(c->IsMine(zombie));
  EXPECT_TRUE(c->IsMine(jeep));
  EXPECT_NE(b->FindView(zombie), nullptr);
  EXPECT_TRUE(rig.serverLog.Contains("room \"room\" master is now actor 2"));

  // Leaving as inactive keeps the player's objects; the master runs them meanwhile.
  int bSoldier = b->Instantiate("Characters/Team1/Soldier", kOrigin, kIdentity);
  rig.Step(3);
  rig.TakeAll();
  // Passing true leaves as inactive, so c gets no destroy event and runs b's soldier as the new
  // master.
  b->LeaveRoom(true);
  rig.Step(3);
  EXPECT_THAT(c.events.Take(), ElementsAre("left b inactive", "master c"));
  EXPECT_TRUE(c->CurrentRoom()->Player(2)->inactive);
  EXPECT_TRUE(c->IsMine(bSoldier));
}

TEST_F(ObjectsTest, OnlyRegisteredTemplatesAreInstantiated) {
  auto& a = Player("a");
  auto& b = Player("b");
  // Connected through the rig directly, which skips the template registration that Player does.
  auto& unaware = rig.Connect("unaware");
  unaware->RegisterSceneView(kMatchView);
  rig.CreateRoom(a, "room");
  rig.Join(b, "room");
  rig.Join(unaware, "room");
  // A refused instantiation returns 0 instead of a view id.
  EXPECT_EQ(a->Instantiate("Anything/Else", kOrigin, kIdentity), 0);
  EXPECT_TRUE(a.log.Contains("cannot instantiate \"Anything/Else\": not a networked template"));
  EXPECT_EQ(b->Instantiate("WaveAI/Zombies/Walker", kOrigin, kIdentity, true), 0) << "room objects come from the master";

  int soldier = a->Instantiate("Characters/Team1/Soldier", kOrigin, kIdentity);
  rig.Step(3);
  EXPECT_NE(b->FindView(soldier), nullptr);
  EXPECT_EQ(unaware->FindView(soldier), nullptr);
  // Each receiver decides for itself: b gets the soldier although this client drops it.
  EXPECT_TRUE(unaware.log.Contains("dropped the instantiation of \"Characters/Team1/Soldier\" by actor 1: not a networked template"));
}

}  // namespace
}  // namespace platform::net::testing
