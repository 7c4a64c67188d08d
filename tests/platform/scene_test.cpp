/*
 * Checks how scenes replace one another, at once, at a frame's end or over several frames, and
 * what becomes of objects, references and routines meanwhile. Each test gets a new world on the
 * project content, while the probes write their calls to one list that outlives the tests. The
 * tests load a scene, step frames by hand and then compare that list, the active scene and the
 * log. The last two tests cover copies of templates and the loading of resources.
 */
#include <gtest/gtest.h>

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "probe.h"

using platform::GameObject;
using platform::Ref;
using platform::Routine;
using platform::TestWorld;
using probe::Probe;

namespace {

// Its target is written in scene files as an id and must come out as a live reference; count is
// there to be given a wrong type.
class RefHolder : public platform::Behaviour {
 public:
  Ref<GameObject> target;
  int count = 0;
  static void Describe(platform::TypeInfo<RefHolder>& t) {
    t.field("target", &RefHolder::target).field("count", &RefHolder::count);
  }
};
PLATFORM_COMPONENT(RefHolder);

platform::WorldOptions ProjectOptions() {
  auto o = TestWorld::Quiet();
  o.contentDir = platform::BuiltContentDir() / "tests/project";
  return o;
}

class Scenes : public ::testing::Test {
 protected:
  // The call list is shared by all tests, so it is emptied before each one. The world already
  // exists here, as members are built before SetUp runs.
  void SetUp() override { probe::Calls().clear(); }
  TestWorld world{ProjectOptions()};
};

TEST_F(Scenes, LoadingReplacesObjectsButKeepsPersistentOnesAndTheirRoutines) {
  ASSERT_TRUE(world.scenes().LoadScene("First"));
  Ref<GameObject> keeper = world.Find("Keeper");
  ASSERT_TRUE(keeper);
  world.DontDestroyOnLoad(*keeper);
  int ticks = 0;
  // The counter is passed as a parameter, not captured: the lambda object dies at the end of this
  // statement, while the routine runs on and would be left with dangling captures.
  keeper->GetComponent<Probe>()->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await platform::NextFrame{};
    }
  }(ticks));
  Ref<GameObject> local = world.Find("Local");

  world.StepFrames(2);
  bool stillThere = false;
  // The load is asked for from within a frame, and the reference is tested right after the call,
  // before the frame has ended.
  local->GetComponent<Probe>()->onUpdate = [&](Probe&) {
    world.scenes().LoadScene(1);
    stillThere = static_cast<bool>(local);
  };
  world.StepFrames(1);
  EXPECT_TRUE(stillThere) << "inside a frame the load waits for the frame's end";
  EXPECT_FALSE(local);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.scenes().activeScene().name(), "Singleplayer menu");
  // Three frames must add exactly three ticks, which shows that the routine outlived the load and
  // still runs once a frame.
  int before = ticks;
  world.StepFrames(3);
  EXPECT_EQ(ticks, before + 3);
  auto firstCalls = probe::CallsOf("first");
  EXPECT_EQ(firstCalls.back(), "OnDestroy");
}

// The load asked for inside a frame runs after it, outside; an object that leaves when woken (a second copy of
// a one-of-a-kind object) must still be there while the load walks it, as it would be inside a frame.
TEST_F(Scenes, AnObjectThatLeavesWhenWokenDuringALoadGoesOnceTheLoadIsDone) {
  ASSERT_TRUE(world.scenes().LoadScene("First"));
  // The callback writes to the same list as the probes, so one comparison fixes its place among
  // their calls.
  world.scenes().AddSceneLoaded([&](platform::Scene& scene) { probe::Calls().push_back("loaded." + scene.name()); });
  world.StepFrames(1);
  world.Find("Local")->GetComponent<Probe>()->onUpdate = [&](Probe&) { world.scenes().LoadScene("Leaver"); };
  // Drops the calls made by loading First and by its first frame, leaving only those of the frame
  // that loads Leaver.
  probe::Calls().clear();
  world.StepFrames(1);
  EXPECT_EQ(world.scenes().activeScene().name(), "Leaver");
  std::vector<std::string> load;
  // The old scene's objects also log calls in this frame; only those of the new scene are
  // compared.
  for (const auto& call : probe::Calls())
    if (!call.starts_with("first.") && !call.starts_with("keeper.")) load.push_back(call);
  EXPECT_EQ(load, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "c.Awake", "c.OnEnable", "loaded.Leaver",
                                            "b.OnDestroy"}))
      << "its own hooks wait for the load's end, and its neighbour never wakes";
  EXPECT_FALSE(world.Find("B"));
  // Start is not among the load's calls above; it comes with the next frame.
  world.StepFrames(1);
  EXPECT_EQ(probe::CallsOf("c").back(), "Start");
  // The two calls of b are Awake and OnDestroy. It was never enabled, and b2 never woke.
  EXPECT_TRUE(probe::CallsOf("b").size() == 2 && probe::CallsOf("b2").empty());
}

TEST_F(Scenes, NamesResolveIgnoringCaseButTheSceneKeepsItsOwn) {
  ASSERT_TRUE(world.scenes().LoadScene("Singleplayer Menu"));
  EXPECT_EQ(world.scenes().activeScene().name(), "Singleplayer menu");
  EXPECT_EQ(world.scenes().activeScene().buildIndex(), 1);
  EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(world.log().Contains("Scene 'Nowhere' couldn't be loaded"));
  // An unknown name still gives an operation, already done and failed, so a waiting routine ends
  // instead of dereferencing null.
  auto op = world.scenes().LoadSceneAsync("Nowhere");
  ASSERT_TRUE(op) << "a routine can always wait on a load";
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  auto broken = world.scenes().LoadSceneAsync("Broken");
  world.StepFrames(2);
  EXPECT_TRUE(broken->isDone() && broken->failed());
  EXPECT_EQ(world.scenes().activeScene().name(), "Singleplayer menu");
}

TEST_F(Scenes, AsyncLoadFinishesOnALaterFrameAndWaitsForActivation) {
  ASSERT_TRUE(world.scenes().LoadScene("First"));
  auto op = world.scenes().LoadSceneAsync("Singleplayer menu");
  ASSERT_TRUE(op);
  // Set before any frame is stepped, so the load cannot activate first. It then holds at 0.9, not
  // done, until the flag is set again.
  op->allowSceneActivation = false;
  world.StepFrames(3);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  world.StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world.scenes().activeScene().name(), "Singleplayer menu");
}

TEST_F(Scenes, ABrokenSceneNamesFileObjectAndFieldAndChangesNothing) {
  ASSERT_TRUE(world.scenes().LoadScene("First"));
  EXPECT_FALSE(world.scenes().LoadScene("Broken"));
  // Both faults are logged by the one load, so the reader goes on after the first error.
  EXPECT_TRUE(world.log().Contains("scenes/Broken.json: object 'Player' > RefHolder > count: expected a whole number"));
  EXPECT_TRUE(world.log().Contains("scenes/Broken.json: object 'Player' > RefHolder > target: no object or component with id \"nobody\""));
  EXPECT_EQ(world.scenes().activeScene().name(), "First");
  EXPECT_TRUE(world.Find("Local"));
  EXPECT_TRUE(probe::CallsOf("fine").empty()) << "nothing of a broken scene comes to life";
}

TEST_F(Scenes, TemplateCopiesPointIntoThemselvesAndTakeTheSceneChanges) {
  ASSERT_TRUE(world.scenes().LoadScene("Singleplayer menu"));
  Ref<GameObject> a = world.Find("Crate A");
  Ref<GameObject> b = world.Find("Crate B");
  ASSERT_TRUE(a && b);
  // The reference must lead to the copy's own child, not to the template's or to that of another
  // crate.
  EXPECT_EQ(a->GetComponent<RefHolder>()->target.get(), &a->transform().GetChild(0).gameObject());
  EXPECT_EQ(b->GetComponent<RefHolder>()->target.get(), &b->transform().GetChild(0).gameObject());
  EXPECT_EQ(a->GetComponent<Probe>()->tag, "crate");
  EXPECT_EQ(b->GetComponent<Probe>()->tag, "crate b");
  EXPECT_EQ(b->GetComponents<Probe>().size(), 1u) << "a listed type changes the template's component";
  EXPECT_FLOAT_EQ(b->transform().GetChild(0).position().x, 2.0f);

  auto tpl = world.resources().LoadContent<platform::Template>("templates/Crate");
  ASSERT_TRUE(tpl);
  GameObject& c = world.Instantiate(*tpl, {0, 5, 0}, platform::kIdentity);
  EXPECT_EQ(c.GetComponent<RefHolder>()->target.get(), &c.transform().GetChild(0).gameObject());
  // The copy stands at y 5 and its child one metre higher, hence 6.
  EXPECT_FLOAT_EQ(c.transform().GetChild(0).position().y, 6.0f);
  // Crate A, Crate B and the new copy make three; the template's own root is not found.
  EXPECT_EQ(world.FindGameObjectsWithTag("Crate").size(), 3u);
  EXPECT_FALSE(tpl->root().inWorld()) << "the template itself never comes to life";
}

TEST_F(Scenes, ResourcesLoadByPathAndByFolderInNameOrder) {
  auto clip = world.resources().Load<platform::AudioClip>("beep");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length, 0.5f, 1e-4f);
  auto icons = world.resources().LoadAll<platform::Texture>("icons");
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->name(), "1");
  EXPECT_EQ(icons[1]->width, 2);
  EXPECT_FALSE(world.resources().Load<platform::Texture>("beep")) << "a sound is not a texture";
  EXPECT_FALSE(world.resources().Load<platform::Texture>("../../tests/project/resources/icons/1"));
}

}  // namespace
