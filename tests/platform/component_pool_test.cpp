// Components live in their world's pool: a live one never moves while others of its type come and go, two
// worlds made in turn keep their own, a freed place is taken again, and a constructor that throws leaves nothing.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/test_world.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;

class Pooled : public platform::Behaviour {
 public:
  int id = 0;
  int updates = 0;
  void Update() override { ++updates; }
};
PLATFORM_COMPONENT(Pooled);

class Refuser : public platform::Behaviour {
 public:
  explicit Refuser(bool refuse) {
    if (refuse) throw std::runtime_error("no");
  }
  int updates = 0;
  void Update() override { ++updates; }
};

struct Made {
  Pooled* at;
  Ref<Pooled> ref;
  int id;
};

void Make(TestWorld& world, std::vector<Made>& made, int count, bool byName) {
  world.MakeCurrent();
  for (int i = 0; i < count; ++i) {
    GameObject& o = world.CreateObject("t");
    auto* t = byName ? static_cast<Pooled*>(o.AddComponent("Pooled")) : &o.AddComponent<Pooled>();
    t->id = static_cast<int>(made.size());
    made.push_back({t, Ref<Pooled>(t), t->id});
  }
}

TEST(ComponentPool, LiveComponentsStayPutAndWorldsKeepTheirOwnWhileOthersComeAndGo) {
  TestWorld a;
  auto b = std::make_unique<TestWorld>();
  std::vector<Made> inA, inB;
  // In turn, by type and by name, across many chunks of both worlds.
  for (int round = 0; round < 4; ++round) {
    Make(a, inA, 700, round % 2 == 1);
    Make(*b, inB, 300, round % 2 == 0);
  }
  std::set<Pooled*> freed;
  a.MakeCurrent();
  for (size_t i = 0; i < inA.size(); i += 2) {
    freed.insert(inA[i].at);
    a.Destroy(inA[i].at->gameObject());
  }
  a.Step(1 / 60.f);
  Make(a, inA, 1500, false);  // takes the freed places and more
  b->MakeCurrent();
  b->Step(1 / 60.f);
  a.MakeCurrent();
  a.Step(1 / 60.f);

  size_t reused = 0;
  for (size_t i = 0; i < inA.size(); ++i) {
    const Made& m = inA[i];
    if (i >= 2800) reused += freed.count(m.at);
    bool destroyed = i < 2800 && i % 2 == 0;
    ASSERT_EQ(m.ref.get(), destroyed ? nullptr : m.at) << i;
    if (destroyed) continue;
    EXPECT_EQ(m.at->id, m.id);
    EXPECT_EQ(m.at->updates, i < 2800 ? 2 : 1) << i;
    EXPECT_EQ(&m.at->world(), &a);
  }
  EXPECT_EQ(reused, 1400u);
  for (const Made& m : inB) {
    ASSERT_EQ(m.ref.get(), m.at);
    EXPECT_EQ(m.at->id, m.id);
    EXPECT_EQ(m.at->updates, 1);
    EXPECT_EQ(&m.at->world(), b.get());
  }
  // A world going away takes its components with it and leaves the other's whole.
  b.reset();
  a.MakeCurrent();
  a.Step(1 / 60.f);
  EXPECT_EQ(inA.back().at->updates, 2);
}

TEST(ComponentPool, AConstructorThatThrowsLeavesNoComponentAndThePlaceServesTheNext) {
  TestWorld world;
  GameObject& o = world.CreateObject("o");
  EXPECT_THROW(o.AddComponent<Refuser>(true), std::runtime_error);
  EXPECT_TRUE(o.components().empty());
  auto& kept = o.AddComponent<Refuser>(false);
  world.StepFrames(2);
  EXPECT_EQ(kept.updates, 2);
  EXPECT_EQ(o.GetComponent<Refuser>().get(), &kept);
}

}  // namespace
