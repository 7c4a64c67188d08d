/*
 * Checks which messages an Animation sends from its clip events as its clock moves, by having a
 * listener on the same object write them down. Each test builds a Walker, moves time and compares
 * the full list heard so far, so a missing, repeated or misplaced event shows. Some tests call
 * Advance on the animation directly for exact steps; others step the world, which covers the frame
 * loop too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/field_codec.h"  // the listener's messages
#include "platform/test_world.h"

namespace platform {
namespace {

// Writes down the messages the animation's events send it.
class FootListener : public Behaviour {
 public:
  std::vector<std::string> heard;
  bool destroyOnLeft = false;
  // Outlives the listener, for a listener that destroys its own object.
  std::vector<std::string>* copyTo = nullptr;
  static void Describe(TypeInfo<FootListener>& t) {
    t.message("Left", &FootListener::Left).message("Right", &FootListener::Right);
  }
  void Left() {
    // Written down before the destruction, which may take the listener with it.
    Hear("Left");
    if (destroyOnLeft) world().Destroy(gameObject());
  }
  void Right() { Hear("Right"); }
  void Hear(const char* what) {
    heard.emplace_back(what);
    if (copyTo) copyTo->emplace_back(what);
  }
};
PLATFORM_COMPONENT(FootListener);

// A walk of one second: the left foot lands at a quarter, the right at three quarters.
struct Walker {
  // The default events are listed out of time order, yet the tests expect Left first, so playback
  // must go by time.
  explicit Walker(TestWorld& world, WrapMode wrap, std::vector<AnimationEvent> events = {{0.75f, "Right"}, {0.25f, "Left"}}) {
    GameObject& o = world.CreateObject("walker");
    listener = &o.AddComponent<FootListener>();
    animation = &o.AddComponent<Animation>();
    animation->AddClip({"walk", 1, wrap, std::move(events)});
    animation->Play("walk");
  }
  FootListener* listener;
  Animation* animation;
};

using Heard = std::vector<std::string>;

TEST(AnimationEvents, PlaybackSendsEachEventOncePerCrossingInTheOrderItMeetsThem) {
  struct Case {
    const char* what;
    WrapMode wrap;
    float speed;
    float startAt;
    std::vector<float> frames;  // each frame's time step
    Heard heard;
  };
  const std::vector<float> twoSecondsOfFrames(120, 1.0f / 60);
  // Times behind the lists, with Left at 0.25 and Right at 0.75: a step of 2.6 s meets 0.25, 0.75,
  // 1.25, 1.75 and 2.25, five events. From 0.7, a step to 0.8 meets Right, and the next to 1.3
  // wraps and meets Left. Backwards from 0, the clock goes through 0.75 on its way to 0.5, then
  // through 0.25 on its way to 0. The stopped clock stands exactly on an event and still sends
  // nothing.
  const Case cases[] = {
      {"a loop, frame by frame", WrapMode::Loop, 1, 0, twoSecondsOfFrames, {"Left", "Right", "Left", "Right"}},
      {"a frame that skips two cycles", WrapMode::Loop, 1, 0, {2.6f}, {"Left", "Right", "Left", "Right", "Left"}},
      {"a frame across the wrap", WrapMode::Loop, 1, 0.9f, {0.4f}, {"Left"}},
      {"the last frame before the wrap and the first after", WrapMode::Loop, 1, 0.7f, {0.1f, 0.5f}, {"Right", "Left"}},
      {"a loop played backwards", WrapMode::Loop, -1, 0, {0.5f, 0.5f}, {"Right", "Left"}},
      {"a ping-pong, there and back", WrapMode::PingPong, 1, 0, twoSecondsOfFrames, {"Left", "Right", "Right", "Left"}},
      {"a clip played once, then stopped", WrapMode::Once, 1, 0, twoSecondsOfFrames, {"Left", "Right"}},
      {"a clip that holds its end", WrapMode::ClampForever, 1, 0, twoSecondsOfFrames, {"Left", "Right"}},
      {"a frame that stays short of the events", WrapMode::Loop, 1, 0.3f, {0.2f}, {}},
      {"a stopped clock", WrapMode::Loop, 0, 0.25f, {0.1f, 0.1f}, {}},
  };
  for (const Case& c : cases) {
    TestWorld world;
    Walker walker(world, c.wrap);
    walker.animation->State("walk")->speed = c.speed;
    // Setting the time by hand sends nothing for the events it jumps over: a start at 0.7 isn't
    // heard as Left.
    walker.animation->State("walk")->time = c.startAt;
    for (float dt : c.frames) walker.animation->Advance(dt);
    EXPECT_EQ(walker.listener->heard, c.heard) << c.what;
  }
}

TEST(AnimationEvents, EventsAtTheClipsEndsSoundOnArrivalAndAtEveryWrap) {
  TestWorld world;
  Walker loop(world, WrapMode::Loop, {{0, "Left"}, {1, "Right"}});
  loop.animation->Advance(0.5f);
  EXPECT_EQ(loop.listener->heard, (Heard{"Left"})) << "the start sounds as the clip starts";
  // From 0.5 to 1.5: the end at 1 and the start of the next cycle fall in the same step.
  loop.animation->Advance(1.0f);
  EXPECT_EQ(loop.listener->heard, (Heard{"Left", "Right", "Left"})) << "the end, then the start again";

  Walker once(world, WrapMode::Once, {{1, "Right"}, {5, "Left"}});
  for (int i = 0; i < 60; ++i) once.animation->Advance(0.25f);
  EXPECT_EQ(once.listener->heard, (Heard{"Right", "Left"})) << "an event past the end is held at the end";
  EXPECT_FALSE(once.animation->IsPlaying("walk"));
}

TEST(AnimationEvents, TheWorldsFramesSendThemAndReplayingOrFadingDoesNotRepeatThem) {
  TestWorld world;
  Walker walker(world, WrapMode::Loop);
  world.StepSeconds(0.5f);
  EXPECT_EQ(walker.listener->heard, (Heard{"Left"}));
  // A restart here would reach 0.4 and send Left a second time; running on reaches 0.9 and sends
  // Right.
  walker.animation->CrossFade("walk", 0.2f);  // already playing: its clock runs on
  world.StepSeconds(0.4f);
  EXPECT_EQ(walker.listener->heard, (Heard{"Left", "Right"}));
  walker.animation->Play("walk");  // from the top
  world.StepSeconds(0.3f);
  EXPECT_EQ(walker.listener->heard, (Heard{"Left", "Right", "Left"}));
  walker.animation->Stop();
  world.StepSeconds(2);
  EXPECT_EQ(walker.listener->heard.size(), 3u) << "a stopped clip sends nothing";
}

TEST(AnimationEvents, AReceiverThatDestroysTheObjectEndsTheFramesEvents) {
  TestWorld world;
  Walker walker(world, WrapMode::Loop);
  Heard heard;
  walker.listener->destroyOnLeft = true;
  walker.listener->copyTo = &heard;
  // Two seconds would meet four events, but the first one destroys the object.
  walker.animation->Advance(2);
  EXPECT_EQ(heard, (Heard{"Left"}));
  world.StepFrames(2);
  // Matches both "Error" and "error".
  EXPECT_EQ(world.log().Count("rror"), 0);

  // The same in the world's frame, which then leaves the destroyed animation alone and moves the others on.
  Heard alsoHeard;
  Walker doomed(world, WrapMode::Loop), other(world, WrapMode::Loop);
  doomed.listener->destroyOnLeft = true;
  doomed.listener->copyTo = &alsoHeard;
  world.StepSeconds(0.3f);
  EXPECT_EQ(alsoHeard, (Heard{"Left"}));
  EXPECT_EQ(other.listener->heard, (Heard{"Left"}));
  world.StepSeconds(0.5f);
  EXPECT_EQ(other.listener->heard, (Heard{"Left", "Right"}));
  EXPECT_EQ(world.log().Count("rror"), 0);
}

}  // namespace
}  // namespace platform
