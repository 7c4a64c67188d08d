// Searches by type see components made, copied, switched off and destroyed at once, derived types included, in
// the order the components were made, however often the world has tidied up between two searches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"

namespace {

using platform::Behaviour;
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::GameObject;
using platform::SphereCollider;
using platform::TestWorld;
using Names = std::vector<std::string>;

struct Tally : Behaviour {
  int counted = 0;
};

template <class T>
Names Found(TestWorld& world, bool includeInactive = false) {
  Names names;
  for (const auto& c : world.FindObjectsOfType<T>(includeInactive)) names.push_back(c->name());
  return names;
}

TEST(TypeSearches, FollowComponentsAsTheyComeAndGo) {
  TestWorld world;
  EXPECT_TRUE(Found<Collider>(world).empty());
  world.CreateObject("box").AddComponent<BoxCollider>();
  GameObject& ball = world.CreateObject("ball");
  ball.AddComponent<SphereCollider>();
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "ball"}));
  EXPECT_EQ(Found<SphereCollider>(world), (Names{"ball"}));
  EXPECT_EQ(world.FindObjectOfType<SphereCollider>()->name(), "ball");

  GameObject& pill = world.CreateObject("pill");
  pill.AddComponent<CapsuleCollider>();
  pill.SetActive(false);
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "ball"}));
  EXPECT_EQ(Found<Collider>(world, true), (Names{"box", "ball", "pill"}));
  pill.SetActive(true);

  world.Destroy(*ball.GetComponent<SphereCollider>());
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "pill"}));
  EXPECT_FALSE(world.FindObjectOfType<SphereCollider>());
  world.StepFrames(1);
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "pill"}));

  // Made and destroyed between two searches, with the world tidying up in between.
  GameObject& copy = world.Instantiate(pill);
  copy.SetName("copy");
  GameObject& brief = world.CreateObject("brief");
  brief.AddComponent<SphereCollider>();
  world.Destroy(brief);
  world.Destroy(pill);
  world.StepFrames(2);
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "copy"}));
  EXPECT_FALSE(world.FindObjectOfType<SphereCollider>());
  ball.AddComponent<SphereCollider>();
  EXPECT_EQ(Found<Collider>(world), (Names{"box", "copy", "ball"}));
}

// One object's answer stands for every component of its type: asked again, on another object or after the first
// is gone, each finds its own component by its class or a base, and nothing by an unrelated class.
TEST(TypeSearches, AnObjectsComponentsAreFoundByTheirClassAndBasesAlike) {
  TestWorld world;
  for (int round = 0; round < 2; ++round) {
    GameObject& crate = world.CreateObject("crate");
    auto& box = crate.AddComponent<BoxCollider>();
    auto& tally = crate.AddComponent<Tally>();
    GameObject& ball = world.CreateObject("ball");
    auto& sphere = ball.AddComponent<SphereCollider>();
    auto& inner = ball.AddComponent<BoxCollider>();

    EXPECT_EQ(crate.GetComponent<Collider>().get(), &box);
    EXPECT_EQ(crate.GetComponent<BoxCollider>().get(), &box);
    EXPECT_FALSE(crate.GetComponent<SphereCollider>());
    EXPECT_EQ(crate.GetComponent<Tally>().get(), &tally);
    EXPECT_EQ(crate.GetComponent<Behaviour>().get(), &box);
    EXPECT_EQ(ball.GetComponent<Collider>().get(), &sphere);
    EXPECT_EQ(ball.GetComponent<BoxCollider>().get(), &inner);
    EXPECT_FALSE(ball.GetComponent<Tally>());
    EXPECT_EQ(ball.GetComponents<Collider>().size(), 2u);
    EXPECT_EQ(crate.GetComponents<Collider>().size(), 1u);

    world.Destroy(box);
    EXPECT_FALSE(crate.GetComponent<Collider>()) << "a destroyed component is found by no class";
    EXPECT_EQ(crate.GetComponent<Behaviour>().get(), &tally);
    world.Destroy(crate);
    world.Destroy(ball);
    world.StepFrames(1);
  }
}

}  // namespace
