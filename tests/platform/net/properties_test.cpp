// Room and player properties: merge writes, change callbacks and compare-and-set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/net_rig.h"

namespace platform::net::testing {
namespace {

using ::testing::ElementsAre;

// Three clients in one room write room and player properties, and the tests compare the copies
// they hold before and after the server passes the writes on. SetUp creates the room as a, with
// GameMode already set, then lets b and c join. A test calls the setters, runs rig.Step to move
// the messages, and reads CurrentRoom or the recorded events.
class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RoomOptions o;
    o.customProperties = {{"GameMode", std::string("TDM")}};
    rig.CreateRoom(a, "room", o);
    rig.Join(b, "room");
    rig.Join(c, "room");
  }
  // Must stay above the peers: members are initialised in order of declaration, and theirs call
  // rig.Connect.
  NetRig rig;
  NetRig::Peer& a = rig.Connect("a");
  NetRig::Peer& b = rig.Connect("b");
  NetRig::Peer& c = rig.Connect("c");
};

TEST_F(PropertiesTest, WritesMergeChangeTheWriterAtOnceAndReachEveryoneElse) {
  a->SetRoomProperties({{"Team1Score", 0}, {"RefTime", 12.5f}});
  EXPECT_EQ(a->CurrentRoom()->info.properties.Get<int>("Team1Score"), 0);
  EXPECT_FALSE(b->CurrentRoom()->info.properties.Has("Team1Score"));
  EXPECT_TRUE(a.events.events.empty()) << "no callback inside the write";
  rig.Step(2);
  for (auto* p : {&a, &b, &c}) {
    const Properties& room = (*p)->CurrentRoom()->info.properties;
    EXPECT_EQ(room.Get<std::string>("GameMode"), "TDM") << "untouched keys stay";
    EXPECT_EQ(room.Get<int>("Team1Score"), 0);
    // Two keys in one write give one callback, and the writer gets it too once the rig has
    // stepped.
    EXPECT_THAT(p->events.Only("room props"), ElementsAre("room props Team1Score=0 RefTime=12.5"));
  }

  b->SetLocalPlayerProperties({{"TeamName", std::string("Survival Man")}, {"Kills", 0}});
  rig.Step(2);
  b->SetLocalPlayerProperties({{"Kills", Value{}}});
  rig.Step(2);
  const PlayerInfo* bOnC = c->CurrentRoom()->Player(2);
  EXPECT_EQ(bOnC->properties.Get<std::string>("TeamName"), "Survival Man");
  EXPECT_FALSE(bOnC->properties.Has("Kills")) << "a none value removes its key";
  EXPECT_THAT(c.events.Only("player props"),
              ElementsAre("player props b TeamName=\"Survival Man\" Kills=0", "player props b Kills=none"));
}

TEST_F(PropertiesTest, WritesCrossingOnTheWaySettleOnTheServersOrderEverywhere) {
  // Both writes go out before any step. Which of them wins is left open; only agreement is
  // checked.
  a->SetRoomProperties({{"MapName", std::string("from a")}});
  b->SetRoomProperties({{"MapName", std::string("from b")}});
  rig.Step(3);
  auto map = [](NetRig::Peer& p) { return *p->CurrentRoom()->info.properties.Get<std::string>("MapName"); };
  EXPECT_EQ(map(a), map(b));
  EXPECT_EQ(map(b), map(c));
}

TEST_F(PropertiesTest, ExpectedValuesLetTwoConcurrentScoreRaisesBothCount) {
  a->SetRoomProperties({{"Team1Score", 0}});
  rig.Step(2);
  int refusals = 0;
  // Read the own copy, write +1 if it still holds there, and on a refusal read again and retry.
  std::function<void(NetRig::Peer&)> raise = [&](NetRig::Peer& p) {
    int now = *p->CurrentRoom()->info.properties.Get<int>("Team1Score");
    // The answer comes in a later Step, after this call has returned, so the peer is kept by
    // address. Both clients first ask for 1 where 0 stands; the refused one then reads 1 and asks
    // for 2 where 1 stands, which makes one refusal and a total of 2.
    p->SetRoomProperties({{"Team1Score", now + 1}}, {{"Team1Score", now}}, [&, pp = &p](bool accepted) {
      if (!accepted) {
        ++refusals;
        raise(*pp);
      }
    });
  };
  raise(b);
  raise(c);
  EXPECT_EQ(b->CurrentRoom()->info.properties.Get<int>("Team1Score"), 0) << "a checked write waits for the server";
  rig.Step(6);
  EXPECT_EQ(refusals, 1);
  for (auto* p : {&a, &b, &c}) EXPECT_EQ((*p)->CurrentRoom()->info.properties.Get<int>("Team1Score"), 2);
}

TEST_F(PropertiesTest, ExpectingAnAbsentKeyLetsOnlyTheFirstWriterIn) {
  // Each flag starts at the opposite of the expected answer, so a callback that never runs fails
  // the test.
  bool first = false, second = true;
  a->SetRoomProperties({{"Winner", std::string("a")}}, {{"Winner", Value{}}}, [&](bool ok) { first = ok; });
  b->SetRoomProperties({{"Winner", std::string("b")}}, {{"Winner", Value{}}}, [&](bool ok) { second = ok; });
  rig.Step(4);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(b->CurrentRoom()->info.properties.Get<std::string>("Winner"), "a");
  EXPECT_EQ(c->CurrentRoom()->info.properties.Get<std::string>("Winner"), "a");
}

}  // namespace
}  // namespace platform::net::testing
