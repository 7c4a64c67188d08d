#include <gtest/gtest.h>

#include "platform/test_world.h"
#include "probe.h"

using platform::NextFrame;
using platform::Routine;
using platform::TestWorld;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;
using probe::Probe;

namespace {

struct Trace {
  std::vector<std::string> steps;
  std::vector<float> times;
};

Routine Counting(TestWorld& world, Trace& trace, int count, float every) {
  for (int i = 0; i < count; ++i) {
    trace.steps.push_back("tick " + std::to_string(i));
    trace.times.push_back(world.time().time());
    co_await WaitForSeconds(every);
  }
  trace.steps.push_back("done");
}

Routine Child(Trace& trace) {
  trace.steps.push_back("child starts");
  co_await NextFrame{};
  trace.steps.push_back("child ends");
}

Routine Parent(Trace& trace) {
  trace.steps.push_back("parent starts");
  co_await Child(trace);
  trace.steps.push_back("parent goes on");
}

class Routines : public ::testing::Test {
 protected:
  TestWorld world;
  Probe& owner = world.CreateObject("owner").AddComponent<Probe>();
  Trace trace;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeWhenItIsOver) {
  owner.StartRoutine(Counting(world, trace, 3, 1.0f));
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"tick 0"}));
  world.StepSeconds(0.99f);
  EXPECT_EQ(trace.steps.size(), 1u);
  world.StepSeconds(1.05f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"tick 0", "tick 1", "tick 2"}));
  world.StepSeconds(1.0f);
  EXPECT_EQ(trace.steps.back(), "done");
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  world.time().SetTimeScale(0.5f);
  owner.StartRoutine(Counting(world, trace, 2, 1.0f));
  world.StepSeconds(1.5f);
  EXPECT_EQ(trace.steps.size(), 1u) << "1 s of game time takes 2 s at half speed";
  world.StepSeconds(0.6f);
  EXPECT_EQ(trace.steps.size(), 2u);

  world.time().SetTimeScale(0);
  bool realDone = false;
  owner.StartRoutine([](bool& done) -> Routine {
    co_await WaitForSecondsRealtime(1.0f);
    done = true;
  }(realDone));
  world.StepSeconds(5.0f);
  EXPECT_EQ(trace.steps.size(), 2u) << "frozen at time scale 0";
  EXPECT_TRUE(realDone);
}

TEST_F(Routines, DeactivatingTheObjectEndsThemButDisablingTheComponentDoesNot) {
  owner.StartRoutine(Counting(world, trace, 100, 0.1f));
  owner.SetEnabled(false);
  world.StepSeconds(0.5f);
  EXPECT_GE(trace.steps.size(), 5u);
  owner.gameObject().SetActive(false);
  size_t at = trace.steps.size();
  owner.gameObject().SetActive(true);
  world.StepSeconds(1.0f);
  EXPECT_EQ(trace.steps.size(), at);
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 0);
}

TEST_F(Routines, AHandleOfAnEndedRoutineNeverStopsALaterOneAndOwnersStopOnlyTheirOwn) {
  auto first = owner.StartRoutine(Counting(world, trace, 100, 0.1f));
  owner.StopRoutine(first);
  world.StepFrames(1);
  Probe& other = world.CreateObject("other").AddComponent<Probe>();
  Trace otherTrace;
  other.StartRoutine(Counting(world, otherTrace, 100, 0.1f));
  auto second = owner.StartRoutine(Counting(world, trace, 100, 0.1f));
  owner.StartRoutine(Counting(world, trace, 100, 0.1f));
  owner.StopRoutine(first);
  EXPECT_TRUE(world.scheduler().IsRunning(second.id));
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 2);
  owner.StopAllRoutines();
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 0);
  EXPECT_EQ(world.scheduler().CountOwnedBy(other), 1);
  size_t ticks = otherTrace.steps.size();
  world.StepSeconds(0.5f);
  EXPECT_GT(otherTrace.steps.size(), ticks);
  world.Destroy(other);
  world.StepFrames(1);
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 0);
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnObject) {
  owner.StartRoutine([](Probe& self, Trace& t) -> Routine {
    co_await NextFrame{};
    self.gameObject().SetActive(false);
    t.steps.push_back("after deactivation");
  }(owner, trace));
  world.StepFrames(3);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"after deactivation"})) << "the step finishes, no later one runs";
}

TEST_F(Routines, NestedRoutineIsAwaitedAndStopsWithItsOwner) {
  owner.StartRoutine(Parent(trace));
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent starts", "child starts"}));
  world.StepFrames(1);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent starts", "child starts", "child ends", "parent goes on"}));

  Trace stopped;
  auto handle = owner.StartRoutine(Parent(stopped));
  owner.StopRoutine(handle);
  world.StepFrames(2);
  EXPECT_EQ(stopped.steps, (std::vector<std::string>{"parent starts", "child starts"})) << "the nested child stops with it";

  Trace second;
  owner.StartRoutine(Parent(second));
  world.Destroy(owner);
  world.StepFrames(3);
  EXPECT_EQ(second.steps, (std::vector<std::string>{"parent starts", "child starts"}));
}

TEST_F(Routines, AnErrorEndsOnlyThatRoutine) {
  owner.StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  owner.StartRoutine(Counting(world, trace, 3, 0.0f));
  world.StepFrames(4);
  EXPECT_TRUE(world.log().Contains("boom"));
  EXPECT_EQ(trace.steps.back(), "done");
}

TEST_F(Routines, TimedCallsRepeatInGameTimeAndStopWhenCancelled) {
  owner.InvokeRepeating("Ping", 0.5f, 0.25f);
  EXPECT_TRUE(owner.IsInvoking("Ping"));
  world.StepSeconds(0.49f);
  EXPECT_EQ(owner.received, 0);
  world.StepSeconds(0.52f);
  EXPECT_EQ(owner.received, 3) << "at 0.5, 0.75 and 1.0";
  world.time().SetTimeScale(0);
  world.StepSeconds(2.0f);
  EXPECT_EQ(owner.received, 3);
  world.time().SetTimeScale(1);
  owner.CancelInvoke("Ping");
  world.StepSeconds(1.0f);
  EXPECT_EQ(owner.received, 3);
  EXPECT_FALSE(owner.IsInvoking());

  owner.Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(world.log().Contains("NoSuchMethod"));
}

}  // namespace
