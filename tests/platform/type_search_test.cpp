// Searches by type see components made, copied, switched off and destroyed at once, derived types included, in
// the order the components were made, however often the world has tidied up between two searches.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"

namespace {

using platform::Behaviour;
using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::GameObject;
using platform::Ref;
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

// Kinds with a shared base, for the searches over random comings and goings below.
struct Kind : Behaviour {};
struct Red : Kind {};
struct Blue : Kind {};
struct Plain : Behaviour {};

// Searches of several types, between random additions and destructions (one at a time, whole objects, and a
// frame's worth at once), find exactly the live components of their type in the order they were made.
TEST(TypeSearches, AgreeWithEveryComponentMadeAfterRandomComingsAndGoings) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    TestWorld world;
    std::mt19937 rng(seed);
    auto roll = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Behaviour>> made;  // every component, in the order it was made
    auto expect = [&](auto* kind, bool includeInactive) {
      using T = std::remove_pointer_t<decltype(kind)>;
      std::vector<Behaviour*> want, got;
      for (const auto& c : made)
        if (c && dynamic_cast<T*>(c.get()) && (includeInactive || c->gameObject().activeInHierarchy()))
          want.push_back(c.get());
      for (const auto& c : world.FindObjectsOfType<T>(includeInactive)) got.push_back(c.get());
      EXPECT_EQ(got, want) << "seed " << seed << ", " << typeid(T).name();
    };
    for (int step = 0; step < 400; ++step) {
      switch (roll(9)) {
        case 0: objects.emplace_back(&world.CreateObject("o")); break;
        case 1:
        case 2:
          if (auto o = objects.empty() ? nullptr : objects[roll(objects.size())]) {
            switch (roll(3)) {
              case 0: made.emplace_back(&o->AddComponent<Red>()); break;
              case 1: made.emplace_back(&o->AddComponent<Blue>()); break;
              default: made.emplace_back(&o->AddComponent<Plain>()); break;
            }
          }
          break;
        case 3:
          if (auto c = made.empty() ? nullptr : made[roll(made.size())]) world.Destroy(*c, roll(2) ? 0.0f : 0.02f);
          break;
        case 4:
          if (auto o = objects.empty() ? nullptr : objects[roll(objects.size())])
            world.Destroy(*o, roll(2) ? 0.0f : 0.02f);
          break;
        case 5:
          if (auto o = objects.empty() ? nullptr : objects[roll(objects.size())]) o->SetActive(!o->activeSelf());
          break;
        case 6: world.Step(1 / 60.f); break;
        default:
          switch (roll(3)) {
            case 0: expect(static_cast<Kind*>(nullptr), roll(2)); break;
            case 1: expect(static_cast<Red*>(nullptr), roll(2)); break;
            default: expect(static_cast<Blue*>(nullptr), roll(2)); break;
          }
      }
    }
  }
}

}  // namespace
