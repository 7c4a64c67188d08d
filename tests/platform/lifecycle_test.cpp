/*
 * Steps a small world frame by frame and checks which callbacks components get, in what order and
 * in which frame. A test adds Probe components to objects, lets the world run, then compares the
 * shared call log, filtered by tag through CallsOf, or the probes' own update counters. Hooks set
 * on a probe change the world from inside a callback, which is where the order of the passes
 * matters most. Checks made inside such a hook count only if the hook is reached, so those tests
 * also assert a flag that it sets.
 */
#include <gtest/gtest.h>

#include "platform/test_world.h"
#include "probe.h"

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;
using probe::CallsOf;
using probe::Probe;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The log is shared by all the tests, so calls left by an earlier one would show up in this
  // test's comparisons.
  void SetUp() override { probe::Calls().clear(); }

  // The tag is what CallsOf filters by, so probes in one test need different tags to be told
  // apart.
  Probe& Add(GameObject& o, const std::string& tag) { return o.AddComponent<Probe>(tag); }

  TestWorld world;
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideCreationStartBeforeFirstUpdate) {
  auto& o = world.CreateObject("a");
  auto& p = o.AddComponent<Probe>();
  EXPECT_EQ(CallsOf("probe"), (std::vector<std::string>{"Awake", "OnEnable"}));
  world.Step(1 / 60.f);
  EXPECT_EQ(CallsOf("probe"), (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
  // Start and the first update fall in the same frame: one step gives both.
  EXPECT_EQ(p.updates, 1);
}

TEST_F(Lifecycle, AComponentThatRemovesItselfWhenWokenLeavesTheNextOneAwake) {
  auto& o = world.CreateObject("a");
  // The object is switched off first so that adding a probe does not wake it. That leaves time to
  // set onAwake, which on an active object would come too late, as Awake runs inside AddComponent.
  o.SetActive(false);
  Add(o, "leaver").onAwake = [&](Probe& self) { world.Destroy(self); };
  Add(o, "stayer");
  o.SetActive(true);
  // The leaver goes while its object is being activated; the walk over the components must still
  // reach the one after it.
  EXPECT_EQ(CallsOf("stayer"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(Lifecycle, StartWaitsForAnActiveObjectAndAnEnabledComponent) {
  auto& o = world.CreateObject("a");
  o.SetActive(false);
  auto& p = Add(o, "p");
  world.StepFrames(3);
  EXPECT_TRUE(CallsOf("p").empty()) << "nothing runs on an inactive object";
  o.SetActive(true);
  // Activation has already run Awake and OnEnable, but no frame has passed, so Start is still owed
  // when the probe is switched off.
  p.SetEnabled(false);
  world.StepFrames(3);
  EXPECT_EQ(CallsOf("p"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
  EXPECT_EQ(p.updates, 0);
  p.SetEnabled(true);
  // Start runs in the first of these two frames without using it up, so two frames still give two
  // updates.
  world.StepFrames(2);
  EXPECT_EQ(CallsOf("p"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
  EXPECT_EQ(p.updates, 2);
}

TEST_F(Lifecycle, PassesRunInCreationOrderAndNewcomersWaitForTheNextFrame) {
  auto& o = world.CreateObject("a");
  std::vector<std::string> order;
  auto& first = Add(o, "first");
  auto& second = Add(o, "second");
  first.onUpdate = [&](Probe& self) {
    order.push_back("first");
    // The counter already includes the running update, so 1 means the first frame. Without this
    // check each frame would add another object.
    if (self.updates == 1) {
      auto& late = Add(world.CreateObject("b"), "late");
      late.onUpdate = [&](Probe&) { order.push_back("late"); };
    }
  };
  second.onUpdate = [&](Probe&) { order.push_back("second"); };
  world.Step(1 / 60.f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  world.Step(1 / 60.f);
  // The newcomer was made during first's update, before second had run, yet it waits a frame and
  // then comes last, after both older probes.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second", "late"}));
}

TEST_F(Lifecycle, DestroyedObjectLeavesAtOnceAndItsHooksRunAtTheFrameEnd) {
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  auto& victim = Add(child, "victim");
  Ref<Probe> handle(victim);
  Ref<GameObject> childHandle(child);
  bool checked = false;
  auto& killer = Add(world.CreateObject("killer"), "killer");
  killer.onUpdate = [&](Probe& self) {
    // By the second frame the victim has started, so a last logged call of Start proves that
    // neither OnDisable nor OnDestroy has run yet.
    if (self.updates != 2) return;
    world.Destroy(child);
    EXPECT_FALSE(handle) << "handles read as none at once";
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(parent.transform().childCount(), 0) << "gone from its parent's children";
    EXPECT_FALSE(world.Find("child"));
    // The killer's own probe is alive and may be what the search returns, so the tag is checked,
    // not that nothing is found.
    EXPECT_FALSE(world.FindObjectOfType<Probe>() && world.FindObjectOfType<Probe>()->tag == "victim");
    EXPECT_EQ(CallsOf("victim").back(), "Start") << "hooks wait for the frame's end";
    checked = true;
  };
  world.StepFrames(2);
  // Without this the test would pass even if the hook never got as far as its checks.
  ASSERT_TRUE(checked);
  EXPECT_EQ(CallsOf("victim"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
}

// A hit keeps what it struck whole while its damage runs, so a death it causes leaves the objects to it.
TEST_F(Lifecycle, AKeptObjectStaysWholeUntilTheOutermostKeepEndsWhileOthersGoAtOnce) {
  auto& victim = world.CreateObject("victim");
  auto& limb = world.CreateObject("limb");
  limb.transform().SetParent(&victim.transform());
  Add(victim, "victim");
  auto& part = Add(limb, "part");
  Add(world.CreateObject("bystander"), "bystander");
  Ref<GameObject> handle(victim);
  Ref<Probe> partHandle(part);
  bool checked = false;
  Add(world.CreateObject("hit"), "hit").onUpdate = [&](Probe& self) {
    if (self.updates != 2) return;
    {
      // Only the limb is named, but its parent, the victim, must be kept along with it.
      platform::World::KeepWhole outer(world, {&limb});
      {
        // The inner keep names nothing. When it ends, the two destroys made inside it must go on
        // waiting, because the outer keep is still open.
        platform::World::KeepWhole inner(world, {});
        world.Destroy(victim);
        world.Destroy(part);
      }
      EXPECT_TRUE(handle && partHandle) << "the holder of a kept part stays whole until the outermost keep ends";
      EXPECT_TRUE(world.Find("victim"));
      world.Destroy(*world.Find("bystander"));
      EXPECT_FALSE(world.Find("bystander")) << "what is not kept goes at once";
    }
    EXPECT_FALSE(handle || partHandle);
    EXPECT_EQ(CallsOf("victim").back(), "Start") << "then as any destroy: hooks at the frame's end";
    checked = true;
  };
  world.StepFrames(2);
  ASSERT_TRUE(checked);
  EXPECT_EQ(CallsOf("victim").back(), "OnDestroy");
  EXPECT_EQ(CallsOf("part").back(), "OnDestroy");

  // Outside a frame the objects go when the keep ends.
  auto& later = world.CreateObject("later");
  Add(later, "later");
  {
    platform::World::KeepWhole kept(world, {&later});
    world.Destroy(later);
    // No frame has run since the object was made, so OnEnable is the last call it can have had; a
    // destroy that was not held back would show here.
    EXPECT_EQ(CallsOf("later").back(), "OnEnable");
  }
  EXPECT_EQ(CallsOf("later").back(), "OnDestroy");
}

TEST_F(Lifecycle, DestroyedComponentGetsNoFurtherCallbacks) {
  auto& o = world.CreateObject("a");
  // Held as a Ref because the probe is destroyed midway; the handle then reads as none, while a
  // plain reference would dangle.
  Ref<Probe> p(Add(o, "p"));
  auto& other = Add(o, "other");
  int seen = 0;
  other.onUpdate = [&](Probe&) {
    // In the first frame p, added earlier, has had its update when this runs. From the second
    // frame on the handle reads as none, so nothing is destroyed twice.
    if (p) world.Destroy(*p);
    ++seen;
  };
  world.StepFrames(3);
  EXPECT_EQ(seen, 3);
  EXPECT_FALSE(o.GetComponent<Probe>() && o.GetComponent<Probe>()->tag == "p");
  EXPECT_EQ(CallsOf("p"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
}

// The oldest, a middle one and the newest destroyed in one frame, then one made and destroyed within a frame:
// each leaves the passes and the searches, the others keep their order, and the components made afterwards
// (in the destroyed ones' memory) are updated once a frame.
TEST_F(Lifecycle, DestroyedComponentsOfAnyAgeLeaveEveryListAndTheOthersKeepTheirOrder) {
  std::vector<std::string> order;
  std::vector<Ref<GameObject>> objects;
  auto make = [&](const std::string& name) -> Probe& {
    auto& o = world.CreateObject(name);
    objects.emplace_back(o);
    auto& p = Add(o, name);
    // Only order is captured. The name parameter is a reference that may be gone when the update
    // runs, so the tag is read from the probe itself.
    p.onUpdate = [&order](Probe& self) { order.push_back(self.tag); };
    return p;
  };
  auto searched = [&] {
    std::vector<std::string> tags;
    for (const auto& p : world.FindObjectsOfType<Probe>()) tags.push_back(p->tag);
    return tags;
  };
  for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5"}) make(name);
  world.StepFrames(1);
  EXPECT_EQ(searched(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4", "p5"}));
  for (int i : {0, 3, 5}) world.Destroy(*objects[static_cast<size_t>(i)]);
  Probe& brief = make("brief");
  // This destroys the component only; its object stays, in place 6 of the list.
  world.Destroy(brief);
  order.clear();
  world.StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "p4"}));
  EXPECT_EQ(searched(), (std::vector<std::string>{"p1", "p2", "p4"}));

  std::vector<Probe*> later;
  for (const char* name : {"n0", "n1", "n2", "n3"}) later.push_back(&make(name));
  // Destroyed objects keep their places in the list as empty handles, so index 1 is still p1. That
  // leaves p2, p4 and the four new ones: six probes.
  world.Destroy(*objects[1]);
  order.clear();
  world.StepFrames(3);
  EXPECT_EQ(searched(), (std::vector<std::string>{"p2", "p4", "n0", "n1", "n2", "n3"}));
  // Six live probes over three frames make 18 updates; a probe listed twice or left out would
  // change the total.
  EXPECT_EQ(order.size(), 3u * 6u);
  for (Probe* p : later) EXPECT_EQ(p->updates, 3) << p->tag;
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  auto& o = world.CreateObject("a");
  Ref<GameObject> h(o);
  world.Destroy(o, 0.5f);
  // The checks fall at 0.45 s and 0.55 s, a few frames either side of the 0.5 s delay, so rounding
  // in the summed frame times cannot decide the result.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(h);
  world.StepSeconds(0.1f);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DisablingStopsPassesButDeactivatingTheObjectDisablesEveryComponent) {
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  auto& p = Add(child, "p");
  world.StepFrames(2);
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays on while its parent is off, so switching the parent on is enough to
  // bring the child back.
  EXPECT_TRUE(child.activeSelf());
  world.StepFrames(2);
  EXPECT_EQ(p.updates, 2);
  EXPECT_EQ(CallsOf("p").back(), "OnDisable");
  parent.SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(p.updates, 3);
  // Coming back gives a second OnEnable, but Awake and Start stay at one call each.
  EXPECT_EQ(CallsOf("p"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable"}));
}

// What an update switches off or on later in the same pass is skipped or run in that pass; what comes earlier
// in the pass sees the change from the next frame. A component that switches itself off in Start gets no update.
TEST_F(Lifecycle, AnUpdateThatSwitchesOthersOffOrOnTakesEffectWithinThePass) {
  // The order of creation is the order of the pass, so early must be made before the switcher and
  // the others after it.
  auto& early = Add(world.CreateObject("early"), "early");
  auto& switcher = Add(world.CreateObject("switcher"), "switcher");
  auto& disabled = Add(world.CreateObject("disabled"), "disabled");
  auto& enabled = Add(world.CreateObject("enabled"), "enabled");
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  auto& deactivated = Add(child, "deactivated");
  auto& reactivatedObject = world.CreateObject("reactivated");
  auto& reactivated = Add(reactivatedObject, "reactivated");
  auto& shy = Add(world.CreateObject("shy"), "shy");
  shy.onStart = [](Probe& self) { self.SetEnabled(false); };
  // This frame gives each probe one update, except shy, which switches itself off in Start. The
  // counts checked after the next frame build on that 1.
  world.Step(1 / 60.f);
  enabled.SetEnabled(false);
  reactivatedObject.SetActive(false);
  switcher.onUpdate = [&](Probe&) {
    early.SetEnabled(false);
    disabled.SetEnabled(false);
    enabled.SetEnabled(true);
    parent.SetActive(false);
    reactivatedObject.SetActive(true);
  };
  world.Step(1 / 60.f);
  EXPECT_EQ(early.updates, 2) << "it ran before the switch";
  EXPECT_EQ(disabled.updates, 1);
  EXPECT_EQ(enabled.updates, 2);
  EXPECT_EQ(deactivated.updates, 1);
  EXPECT_EQ(reactivated.updates, 2);
  EXPECT_EQ(shy.updates, 0);

  // The hook would otherwise disable and deactivate the same probes again in the next frame.
  switcher.onUpdate = nullptr;
  shy.SetEnabled(true);
  parent.SetActive(true);
  world.Step(1 / 60.f);
  // Nobody switched early back on, so its count stays where it was.
  EXPECT_EQ(early.updates, 2);
  EXPECT_EQ(deactivated.updates, 2);
  // Start must not run again here: it would switch shy off once more and leave the count at 0.
  EXPECT_EQ(shy.updates, 1);
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto& p = world.CreateObject("a").AddComponent<Probe>();
  world.StepSeconds(1.0f);
  EXPECT_EQ(p.fixedUpdates, 50) << "0.02 s steps";
  world.time().SetTimeScale(0.5f);
  world.StepSeconds(1.0f);
  // At half speed one second of stepping is 0.5 s of game time, which is 25 fixed steps on top of
  // the 50.
  EXPECT_EQ(p.fixedUpdates, 75);
  world.time().SetTimeScale(0);
  int updates = p.updates;
  world.StepSeconds(1.0f);
  EXPECT_EQ(p.fixedUpdates, 75);
  EXPECT_EQ(p.updates, updates + 60) << "updates go on with a zero delta";
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0);
}

TEST_F(Lifecycle, SceneLoadedCallbackComesAfterAwakeAndBeforeStart) {
  // The callback writes to the same log as the probes, so its place among their calls can be
  // compared directly.
  world.scenes().AddSceneLoaded([&](platform::Scene& scene) { probe::Calls().push_back("loaded." + scene.name()); });
  ASSERT_TRUE(world.Load("tests/two_probes"));
  world.Step(1 / 60.f);
  EXPECT_EQ(probe::Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "loaded.two_probes",
                                                      "a.Start", "b.Start"}));
}

}  // namespace
