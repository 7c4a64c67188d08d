#include <gtest/gtest.h>

#include "platform/test_world.h"
#include "probe.h"

using platform::GameObject;
using platform::SendMessageOptions;
using platform::TestWorld;
using probe::Probe;

namespace {

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::Calls().clear();
    child.transform().SetParent(&root.transform());
    grandchild.transform().SetParent(&child.transform());
  }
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
  EXPECT_EQ(atGrandchild.received, 2);
  child.SendMessage("Ping");
  EXPECT_EQ(atChild.received, 3);
  EXPECT_EQ(atRoot.received, 2);
}

TEST_F(Messages, ChooseTheMethodByItsArgumentsAndWidenNumbers) {
  child.SendMessage("Hit", 7);
  EXPECT_FLOAT_EQ(atChild.lastValue, 7.0f) << "an int reaches a float parameter";
  child.SendMessage("Hit", 2.5f, std::string("sniper"));
  EXPECT_EQ(probe::CallsOf("child").back(), "HitFrom sniper");
  child.SendMessage("Hit", std::string("not a number"));
  EXPECT_TRUE(world.log().Contains("does not take these arguments"));
}

TEST_F(Messages, InactiveObjectsHearNothingAndAMissingReceiverIsAnErrorOnlyWhenRequired) {
  child.SetActive(false);
  root.BroadcastMessage("Ping");
  EXPECT_EQ(atChild.received, 0);
  EXPECT_EQ(atGrandchild.received, 0);
  EXPECT_FALSE(root.SendMessage("Nobody"));
  EXPECT_FALSE(world.log().Contains("has no receiver"));
  root.SendMessage("Nobody", {}, SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(world.log().Contains("SendMessage Nobody has no receiver!"));
}

TEST_F(Messages, DisabledComponentsStillAnswer) {
  atRoot.SetEnabled(false);
  root.SendMessage("Ping");
  EXPECT_EQ(atRoot.received, 1);
}

}  // namespace
