/*
 * Pins down how routines run for the component that owns them: where in a frame each wait resumes,
 * what ends a routine and what it leaves running, and where coroutine frames live. Routines append
 * to a trace, and the tests step the world by chosen amounts and compare the entries and their
 * order. The lambda routines capture nothing and take parameters instead, because the closure is a
 * temporary that is gone when the routine resumes, while parameters are kept in the coroutine's
 * frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "platform/test_world.h"
#include "probe.h"

using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::TestWorld;
using platform::WaitForEndOfFrame;
using platform::WaitForFixedUpdate;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;
using platform::WaitUntil;
using platform::WaitWhile;
using probe::Probe;

namespace {

struct Trace {
  std::vector<std::string> steps;
  std::vector<float> times;
};

// Waits after every tick, the last one included, so "done" comes one wait after the final tick: 3
// ticks at 1 s run at 0, 1 and 2 s and finish at 3 s.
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
  // The child is awaited directly and has no handle of its own, so it lives and stops with the
  // parent.
  co_await Child(trace);
  trace.steps.push_back("parent goes on");
}

class Routines : public ::testing::Test {
 protected:
  TestWorld world;
  // Declared after the world because its initializer uses it.
  Probe& owner = world.CreateObject("owner").AddComponent<Probe>();
  Trace trace;
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeWhenItIsOver) {
  owner.StartRoutine(Counting(world, trace, 3, 1.0f));
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"tick 0"}));
  world.StepSeconds(0.99f);
  EXPECT_EQ(trace.steps.size(), 1u);
  // 2.04 s in all, past the waits that end at 1 s and 2 s but short of the one at 3 s.
  world.StepSeconds(1.05f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"tick 0", "tick 1", "tick 2"}));
  world.StepSeconds(1.0f);
  EXPECT_EQ(trace.steps.back(), "done");
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  world.time().SetTimeScale(0.5f);
  owner.StartRoutine(Counting(world, trace, 2, 1.0f));
  // 1.5 s at half speed is 0.75 s of game time; the next 0.6 s brings it to 1.05 s, past the wait.
  world.StepSeconds(1.5f);
  EXPECT_EQ(trace.steps.size(), 1u) << "1 s of game time takes 2 s at half speed";
  world.StepSeconds(0.6f);
  EXPECT_EQ(trace.steps.size(), 2u);

  world.time().SetTimeScale(0);
  bool realDone = false;
  // The flag is passed as a reference parameter, so the routine writes to the test's own variable.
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
  // Counted once the object is inactive; being active again must not bring the routine back, so
  // the number has to stay.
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
  // The old handle is used again after newer routines have started; it must match none of them,
  // not even one that took over the ended routine's place.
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
    // The routine is running at this moment, so it cannot be cut off here and goes on to the end
    // of its step.
    self.gameObject().SetActive(false);
    t.steps.push_back("after deactivation");
  }(owner, trace));
  world.StepFrames(3);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"after deactivation"})) << "the step finishes, no later one runs";
}

TEST_F(Routines, NestedRoutineIsAwaitedAndStopsWithItsOwner) {
  owner.StartRoutine(Parent(trace));
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent starts", "child starts"}));
  // A single frame is enough for both: the parent goes on in the same frame in which its child
  // ends.
  world.StepFrames(1);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent starts", "child starts", "child ends", "parent goes on"}));

  Trace stopped;
  auto handle = owner.StartRoutine(Parent(stopped));
  // Stopped while the child still waits for its first frame, so neither of the two may add another
  // entry.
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
    // Waiting first makes the error come out while the world is stepping and not inside
    // StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  owner.StartRoutine(Counting(world, trace, 3, 0.0f));
  world.StepFrames(4);
  EXPECT_TRUE(world.log().Contains("boom"));
  EXPECT_EQ(trace.steps.back(), "done");
}

// Never ends by itself, and waits before its first entry, so starting it records nothing.
Routine EndOfFrameTicks(Trace& trace, std::string name) {
  for (;;) {
    co_await WaitForEndOfFrame{};
    trace.steps.push_back(name);
  }
}

TEST_F(Routines, EachWaitResumesAtItsPointOfTheFrame) {
  bool open = false;
  // Marks the component's own update in the trace, so the resumed routines can be placed before or
  // after it.
  owner.onUpdate = [&](Probe&) { trace.steps.push_back("update"); };
  owner.StartRoutine([](Trace& t, bool& o) -> Routine {
    co_await WaitUntil([&o] { return o; });
    t.steps.push_back("until");
  }(trace, open));
  owner.StartRoutine([](Trace& t, bool& o) -> Routine {
    co_await WaitWhile([&o] { return !o; });
    t.steps.push_back("while");
  }(trace, open));
  owner.StartRoutine([](Trace& t) -> Routine {
    co_await WaitForEndOfFrame{};
    t.steps.push_back("end of frame");
  }(trace));
  owner.StartRoutine([](Trace& t) -> Routine {
    co_await WaitForFixedUpdate{};
    t.steps.push_back("fixed step");
  }(trace));
  owner.StartRoutine([](Trace& t) -> Routine {
    co_await NextFrame{};
    t.steps.push_back("next frame");
  }(trace));
  // Long enough for one fixed step. Both condition routines stay suspended, since the flag is
  // still false.
  world.Step(0.02f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"fixed step", "update", "next frame", "end of frame"}));
  trace.steps.clear();
  open = true;
  world.Step(0.005f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"update", "until", "while"})) << "no fixed step in so short a frame";
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 0);
}

TEST_F(Routines, ARoutineStartedOrStoppedDuringAPassWaitsForTheNextOrNeverRuns) {
  // The first, resumed at the end of the frame, stops the second, due in the same pass, and starts a third that
  // waits for that same point.
  RoutineHandle doomed;
  owner.StartRoutine([](Probe& self, Trace& t, RoutineHandle& d) -> Routine {
    co_await WaitForEndOfFrame{};
    self.StopRoutine(d);
    self.StartRoutine(EndOfFrameTicks(t, "started in the pass"));
  }(owner, trace, doomed));
  // The first routine is already suspended when this handle is assigned; it took the handle by
  // reference, so it sees the value when it resumes.
  doomed = owner.StartRoutine(EndOfFrameTicks(trace, "doomed"));
  world.StepFrames(1);
  // Nothing is recorded in this frame: the second routine is stopped before its turn, and the
  // third waits for the end of the next frame. The third is the one still counted below.
  EXPECT_EQ(trace.steps, std::vector<std::string>{});
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 1);
  world.StepFrames(1);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"started in the pass"}));
}

TEST_F(Routines, AWaitOnAHandleEndsWithTheRoutineAndAFailingConditionEndsOnlyItsOwn) {
  RoutineHandle counting = owner.StartRoutine(Counting(world, trace, 2, 0.1f));
  owner.StartRoutine([](Trace& t, RoutineHandle h) -> Routine {
    co_await h;
    t.steps.push_back("awaited");
  }(trace, counting));
  owner.StartRoutine([]() -> Routine {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("no such door"); });
  }());
  world.StepFrames(1);
  EXPECT_TRUE(world.log().Contains("routine condition failed: no such door"));
  // The failing condition has ended its own routine, which leaves the counting one and the one
  // waiting for it.
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 2);
  world.StepSeconds(0.3f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"tick 0", "tick 1", "done", "awaited"}));
  EXPECT_EQ(world.scheduler().CountOwnedBy(owner), 0);
}

TEST_F(Routines, AnOwnerFreedByItsOwnRoutineStopsItWhereItIs) {
  owner.StartRoutine([](TestWorld& w, Probe& self, Trace& t) -> Routine {
    // Runs inside StartRoutine, before the first wait, so the owner is freed while it is still
    // starting the routine. From here on the routine uses only its other parameters.
    w.DestroyImmediate(self.gameObject());
    t.steps.push_back("after the owner went");
    co_await NextFrame{};
    t.steps.push_back("never");
  }(world, owner, trace));
  world.StepFrames(2);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"after the owner went"}));
  // A new owner and routine show that the scheduler still works after losing an owner in the
  // middle of a start.
  Probe& next = world.CreateObject("next").AddComponent<Probe>();
  next.StartRoutine(Counting(world, trace, 2, 0));
  world.StepFrames(2);
  EXPECT_EQ(trace.steps.back(), "done");
}

TEST_F(Routines, AFrameWaitAfterAFixedStepOrAnAwaitedEndStillWaitsForTheNextFrame) {
  owner.StartRoutine([](Trace& t) -> Routine {
    co_await WaitForFixedUpdate{};
    t.steps.push_back("fixed step");
    // The frame's ordinary resume point is still to come after the fixed step, and it must not
    // count as the next frame.
    co_await NextFrame{};
    t.steps.push_back("frame after the fixed step");
  }(trace));
  // The waiter comes after the routine it waits for, so the pass reaches it again after it went on.
  RoutineHandle awaited = owner.StartRoutine([](Trace& t) -> Routine {
    co_await NextFrame{};
    t.steps.push_back("awaited ends");
  }(trace));
  owner.StartRoutine([](Trace& t, RoutineHandle h) -> Routine {
    co_await h;
    t.steps.push_back("waiter goes on");
    co_await NextFrame{};
    t.steps.push_back("frame after the awaited end");
  }(trace, awaited));
  // Contains a fixed step and an ordinary resume, so each of the two frame waits has a chance to
  // end too early here.
  world.Step(0.02f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"fixed step", "awaited ends", "waiter goes on"}));
  trace.steps.clear();
  world.Step(0.02f);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"frame after the fixed step", "frame after the awaited end"}));
}

TEST_F(Routines, ARoutineWaitingAtEachPointOfTheFrameInTurnMissesNone) {
  int fixedSteps = 0;
  owner.StartRoutine([](int& n) -> Routine {
    for (;;) {
      co_await WaitForFixedUpdate{};
      ++n;
    }
  }(fixedSteps));
  owner.StartRoutine([](Trace& t) -> Routine {
    for (;;) {
      co_await NextFrame{};
      t.steps.push_back("frame");
      co_await WaitForEndOfFrame{};
      t.steps.push_back("end");
    }
  }(trace));
  // Two frames of 0.005 s do not add up to a fixed step, yet each must bring its "frame" and
  // "end".
  world.Step(0.005f);
  world.Step(0.005f);
  EXPECT_EQ(fixedSteps, 0);
  // Brings the total to 0.08 s, which holds four fixed steps of 0.02 s; the counting routine must
  // wake for each of them within this one frame.
  world.Step(0.07f);
  EXPECT_EQ(fixedSteps, 4) << "every step of a long frame";
  world.Step(0.005f);
  EXPECT_EQ(fixedSteps, 4);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"frame", "end", "frame", "end", "frame", "end", "frame", "end"}));
}

// Routines of a component, as the game writes them: member functions, or functions given the component first.
class Walker : public platform::Behaviour {
 public:
  int steps = 0;
  const void* frameLocal = nullptr;  // where a local of the short routine lives: in its frame
  Routine Walk() {
    for (int walked = 0;; ++walked) {
      frameLocal = &walked;
      // Set to 0 when the routine starts and raised by one per frame, so steps equals the number
      // of frames walked.
      steps = walked;
      co_await NextFrame{};
    }
  }
  Routine Remember() {
    std::array<int, 400> seen{};  // too big a frame to share the short routines' lines
    for (size_t i = 0;; ++i) {
      seen[i % seen.size()] = steps;
      co_await NextFrame{};
      // Relies on Walk having been started first, so that it resumes first: 0 is stored at the
      // start, Walk then sets steps to 1, and 0 + 1 matches. A damaged frame or another order
      // throws, which the test looks for in the log.
      if (seen[i % seen.size()] + 1 != steps) throw std::runtime_error("frame lost its locals");
    }
  }
};

Routine Follow(Walker& walker, int& followed) {
  for (;;) {
    followed = walker.steps;
    co_await NextFrame{};
  }
}

TEST(RoutineFrames, AComponentsRoutinesLiveInItsWorldBesideEachOtherAndGoWithIt) {
  TestWorld a;
  // Held by pointer so that this world can be destroyed halfway while the other goes on.
  auto b = std::make_unique<TestWorld>();
  std::vector<Walker*> inA, inB;
  int followedA = 0, followedB = 0;
  for (int i = 0; i < 40; ++i)
    for (auto [world, list, followed] : {std::tuple{&a, &inA, &followedA}, std::tuple{b.get(), &inB, &followedB}}) {
      // The two worlds take turns, so frames drawn from a common store would end up mixed between
      // them.
      Walker& w = world->CreateObject("walker").AddComponent<Walker>();
      w.StartRoutine(w.Walk());
      w.StartRoutine(w.Remember());
      w.StartRoutine(Follow(w, *followed));
      list->push_back(&w);
    }
  // Started in turn, the first short routines of one world sit a whole number of lines apart, one after another.
  auto at = [](const Walker* w) { return reinterpret_cast<uintptr_t>(w->frameLocal); };
  for (size_t i = 1; i < 8; ++i) {
    ASSERT_GT(at(inA[i]), at(inA[i - 1]));
    EXPECT_EQ((at(inA[i]) - at(inA[i - 1])) % 64, 0u);
  }
  a.StepFrames(3);
  b->StepFrames(3);
  b.reset();  // goes with its routines suspended
  // Ends the routines of half the walkers and then starts new ones, so released memory may be used
  // again; the walkers left over must keep their locals through it.
  for (int i = 0; i < 20; ++i) a.Destroy(inA[i]->gameObject());
  a.StepFrames(2);
  for (int i = 0; i < 20; ++i) {
    Walker& w = a.CreateObject("late walker").AddComponent<Walker>();
    w.StartRoutine(w.Walk());
    w.StartRoutine(w.Remember());
  }
  a.StepFrames(5);
  // One step for each of the 3 + 2 + 5 frames since the start.
  EXPECT_EQ(inA.back()->steps, 10);
  // A follower that resumed before its walker would have copied 9.
  EXPECT_EQ(followedA, 10) << "a follower runs after its walker, in start order";
  EXPECT_FALSE(a.log().Contains("routine stopped by an error"));
  // Walk, Remember and Follow are all still running for this walker.
  EXPECT_EQ(a.scheduler().CountOwnedBy(*inA.back()), 3);
}

TEST_F(Routines, TimedCallsRepeatInGameTimeAndStopWhenCancelled) {
  owner.InvokeRepeating("Ping", 0.5f, 0.25f);
  EXPECT_TRUE(owner.IsInvoking("Ping"));
  world.StepSeconds(0.49f);
  EXPECT_EQ(owner.received, 0);
  // 1.01 s in all, just past the third call; the step before stopped just short of the first.
  world.StepSeconds(0.52f);
  EXPECT_EQ(owner.received, 3) << "at 0.5, 0.75 and 1.0";
  world.time().SetTimeScale(0);
  // Timed calls follow game time, so 2 s at time scale 0 bring none.
  world.StepSeconds(2.0f);
  EXPECT_EQ(owner.received, 3);
  world.time().SetTimeScale(1);
  owner.CancelInvoke("Ping");
  world.StepSeconds(1.0f);
  EXPECT_EQ(owner.received, 3);
  EXPECT_FALSE(owner.IsInvoking());

  owner.Invoke("NoSuchMethod", 0.1f);
  // Checked without stepping the world: an unknown method is reported when Invoke is called, not
  // when the delay is over.
  EXPECT_TRUE(world.log().Contains("NoSuchMethod"));
}

}  // namespace
