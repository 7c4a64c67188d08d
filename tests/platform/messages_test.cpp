/*
 * Sends named messages through a tree of objects and to the whole world, and checks who receives
 * them and in what order. The first tests share a root, child and grandchild with one probe each,
 * and read the probes' counters, the call log or the world's error log. The last one makes random
 * changes to a world and compares each send with a list of probes that it keeps itself.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/test_world.h"
#include "probe.h"

using platform::GameObject;
using platform::SendMessageOptions;
using platform::TestWorld;
using platform::Ref;
using probe::Probe;

namespace {

class Messages : public ::testing::Test {
 protected:
  // The members below are built before SetUp runs, so the probes' Awake and OnEnable calls are
  // already logged; clearing here removes them.
  void SetUp() override {
    probe::Calls().clear();
    child.transform().SetParent(&root.transform());
    grandchild.transform().SetParent(&child.transform());
  }
  // The world must stay the first member: the references below are initialised from it in the
  // order of declaration.
  TestWorld world;
  GameObject& root = world.CreateObject("root");
  GameObject& child = world.CreateObject("child");
  GameObject& grandchild = world.CreateObject("grandchild");
  Probe& atRoot = root.AddComponent<Probe>("root");
  Probe& atChild = child.AddComponent<Probe>("child");
  Probe& atGrandchild = grandchild.AddComponent<Probe>("grandchild");
};

TEST_F(Messages, ReachTheObjectItsParentsOrItsChildren) {
  grandchild.SendMessageUpwards("Hit", 5.0f);
  EXPECT_EQ(atGrandchild.received + atChild.received + atRoot.received, 3);
  root.BroadcastMessage("Ping");
  // One from the upward message and one from the broadcast, which includes the object it starts
  // from as well as those below.
  EXPECT_EQ(atGrandchild.received, 2);
  child.SendMessage("Ping");
  EXPECT_EQ(atChild.received, 3);
  EXPECT_EQ(atRoot.received, 2);
}

TEST_F(Messages, ChooseTheMethodByItsArgumentsAndWidenNumbers) {
  child.SendMessage("Hit", 7);
  EXPECT_FLOAT_EQ(atChild.lastValue, 7.0f) << "an int reaches a float parameter";
  // The second argument selects another method of the same name, the one that logs HitFrom.
  child.SendMessage("Hit", 2.5f, std::string("sniper"));
  EXPECT_EQ(probe::CallsOf("child").back(), "HitFrom sniper");
  child.SendMessage("Hit", std::string("not a number"));
  EXPECT_TRUE(world.log().Contains("does not take these arguments"));
}

TEST_F(Messages, InactiveObjectsHearNothingAndAMissingReceiverIsAnErrorOnlyWhenRequired) {
  // The grandchild's own flag stays on, but it is inactive through its parent, so the broadcast
  // must pass it by too.
  child.SetActive(false);
  root.BroadcastMessage("Ping");
  EXPECT_EQ(atChild.received, 0);
  EXPECT_EQ(atGrandchild.received, 0);
  EXPECT_FALSE(root.SendMessage("Nobody"));
  // Checked before the next send, which does log this text.
  EXPECT_FALSE(world.log().Contains("has no receiver"));
  root.SendMessage("Nobody", {}, SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(world.log().Contains("SendMessage Nobody has no receiver!"));
}

TEST_F(Messages, DisabledComponentsStillAnswer) {
  atRoot.SetEnabled(false);
  root.SendMessage("Ping");
  EXPECT_EQ(atRoot.received, 1);
}

// A message sent to all reaches every live component that answers it, switched off or not, once each in the
// order they were made, however the world changed and tidied up since the last one.
TEST(MessagesToAll, ReachEveryLiveReceiverInTheOrderMadeAfterRandomComingsAndGoings) {
  // Answers no message, so it must never add to the delivered count.
  struct Deaf : platform::Behaviour {};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    TestWorld world;
    std::mt19937 rng(seed);
    // A plain remainder of mt19937 gives the same numbers with every standard library, so a
    // failing seed and step can be repeated.
    auto roll = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Probe>> probes;  // in the order they were made
    int made = 0;
    for (int step = 0; step < 300; ++step) {
      switch (roll(8)) {
        case 0: objects.emplace_back(&world.CreateObject("o")); break;
        case 1:
        case 2:
          // Destroyed objects stay in the list as empty handles, and a roll that lands on one does
          // nothing.
          if (auto o = objects.empty() ? nullptr : objects[roll(objects.size())]) {
            if (roll(3) == 0) o->AddComponent<Deaf>();
            else probes.emplace_back(&o->AddComponent<Probe>(std::to_string(made++)));
          }
          break;
        case 3:
          // 0.02 s is longer than one step of 1/60 s, so a probe can be due to go and still have
          // to answer.
          if (auto p = probes.empty() ? nullptr : probes[roll(probes.size())]) world.Destroy(*p, roll(2) ? 0.0f : 0.02f);
          break;
        case 4:
          if (auto o = objects.empty() ? nullptr : objects[roll(objects.size())]) {
            if (roll(4) == 0) {
              for (const auto& p : world.Instantiate(*o).GetComponents<Probe>()) {
                // Copies get tags of their own, so that each logged call points to one probe.
                p->tag = std::to_string(made++);
                probes.push_back(p);
              }
            }
            else if (roll(2)) o->SetActive(!o->activeSelf());
            else world.Destroy(*o, roll(2) ? 0.0f : 0.02f);
          }
          break;
        case 5: world.Step(1 / 60.f); break;
        default: {
          std::vector<std::string> want;
          // Only being alive counts: unlike a broadcast, this send is expected to reach probes on
          // inactive objects.
          for (const auto& p : probes)
            if (p) want.push_back(p->tag + ".Ping");
          probe::Calls().clear();
          int delivered = world.SendToAll("Ping", {});
          EXPECT_EQ(probe::Calls(), want) << "seed " << seed << ", step " << step;
          EXPECT_EQ(delivered, static_cast<int>(want.size()));
        }
      }
    }
  }
}

}  // namespace
