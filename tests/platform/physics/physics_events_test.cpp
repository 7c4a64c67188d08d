#include <gtest/gtest.h>

#include "platform/physics/physics_test_util.h"

namespace platform {
namespace {

using testing::AddBox;
using testing::AddPlayer;

constexpr float kDt = 0.02f;

struct Recorder {
  std::vector<PhysicsEvent> events;
  void Step(PhysicsScene& scene, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      scene.Step(kDt);
      events.insert(events.end(), scene.events().begin(), scene.events().end());
    }
  }
  int Count(PhysicsEventKind kind) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](auto& e) { return e.kind == kind; }));
  }
};

TEST(TriggerEvents, ABodyCrossingATriggerEntersStaysAndExitsOnce) {
  PhysicsScene scene;
  PhysicsCollider& trigger = AddBox(scene, {0, 0, 5}, {4, 4, 2});
  trigger.SetTrigger(true);
  PhysicsCollider& ball = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.5f}, Pose{{0, 0, 0}});
  PhysicsBody& body = scene.AddBody(ball);
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 5});

  Recorder r;
  r.Step(scene, 100);
  ASSERT_GE(r.events.size(), 3u);
  EXPECT_EQ(r.events.front().kind, PhysicsEventKind::TriggerEnter);
  EXPECT_EQ(r.events.front().a, &trigger);
  EXPECT_EQ(r.events.front().b, &ball);
  EXPECT_EQ(r.events.back().kind, PhysicsEventKind::TriggerExit);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerExit), 1);
  // 3 units of overlap at 5 per second.
  EXPECT_NEAR(r.Count(PhysicsEventKind::TriggerStay), 30, 2);
  EXPECT_EQ(r.Count(PhysicsEventKind::CollisionEnter), 0);
  // Triggers do not stop what passes through them.
  EXPECT_NEAR(body.velocity().z, 5, 1e-4f);
}

// A trigger as big as a map, turned square to the diagonal: a body well inside stays in it step after step, and
// leaves it by the corner, though it is still within the trigger's upright bounds there.
TEST(TriggerEvents, ABodyDeepInsideABigTurnedTriggerStaysUntilItLeavesByACorner) {
  PhysicsScene scene;
  PhysicsCollider& trigger = AddBox(scene, {0, 0, 0}, {20, 20, 20}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  trigger.SetTrigger(true);
  PhysicsCollider& ball = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.5f}, Pose{{0, 0, 0}});
  PhysicsBody& body = scene.AddBody(ball);
  body.SetUseGravity(false);
  body.SetVelocity(glm::normalize(glm::vec3(1, 0, 1)) * 5.0f);

  Recorder r;
  r.Step(scene, 80);  // 8 m along the diagonal, of the 14 to the corner
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerStay), 79);
  r.events.clear();
  r.Step(scene, 40);  // out past the corner at 7.1, 7.1 to 8.5, 8.5
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerExit), 1);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().kind, PhysicsEventKind::TriggerExit);
  body.SetVelocity(glm::vec3(0));
  r.events.clear();
  r.Step(scene, 5);
  EXPECT_TRUE(r.events.empty()) << "it stays in the trigger outside it";
  body.SetVelocity(-glm::normalize(glm::vec3(1, 0, 1)) * 5.0f);
  r.events.clear();
  r.Step(scene, 60);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1) << "back in";
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerExit), 0);
}

TEST(TriggerEvents, StaticCollidersInsideAStaticTriggerRaiseNothing) {
  PhysicsScene scene;
  AddBox(scene, {0, 0, 0}, {4, 4, 4}).SetTrigger(true);
  AddBox(scene, {0, 0, 0}, {1, 1, 1});
  PhysicsCollider& platform = AddBox(scene, {0, 1, 0}, {1, 1, 1});
  scene.AddBody(platform).SetKinematic(true);
  Recorder r;
  r.Step(scene, 3);
  // Only the kinematic body takes part.
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerStay), 2);
  EXPECT_EQ(r.Count(PhysicsEventKind::CollisionEnter), 0);
}

// What a collider in the moving-box tables is: a solid or a trigger, standing, kinematic or a body at rest.
enum class Kind { Fixed, Kinematic, RestingBody, FixedTrigger, KinematicTrigger };

PhysicsCollider& Fit(PhysicsScene& scene, Kind kind, PhysicsCollider& c) {
  if (kind == Kind::FixedTrigger || kind == Kind::KinematicTrigger) c.SetTrigger(true);
  if (kind == Kind::Kinematic || kind == Kind::KinematicTrigger) scene.AddBody(c).SetKinematic(true);
  if (kind == Kind::RestingBody) scene.AddBody(c).SetUseGravity(false);
  return c;
}

// A box walked into something in short moves, two between steps, as a character's hit box is moved by its walk
// and its animation: it meets falling bodies and triggers in the step after it reaches them, is seen by rays
// where it now is, and raises nothing with what it can never meet.
TEST(TriggerEvents, ABoxWalkedIntoABodyOrATriggerMeetsItInTheNextStep) {
  struct Case {
    const char* name;
    Kind mover, other;
    int enters, collisions;
  };
  const Case cases[] = {
      {"a fixed box into a resting body", Kind::Fixed, Kind::RestingBody, 0, 1},
      {"a kinematic box into a resting body", Kind::Kinematic, Kind::RestingBody, 0, 1},
      {"a fixed box into a kinematic trigger", Kind::Fixed, Kind::KinematicTrigger, 1, 0},
      {"a kinematic box into a fixed trigger", Kind::Kinematic, Kind::FixedTrigger, 1, 0},
      {"a fixed box into a fixed trigger", Kind::Fixed, Kind::FixedTrigger, 0, 0},
      {"a fixed box into a fixed box", Kind::Fixed, Kind::Fixed, 0, 0},
      {"a kinematic box into a kinematic box", Kind::Kinematic, Kind::Kinematic, 0, 0},
  };
  auto make = [](PhysicsScene& scene, Kind kind, glm::vec3 at) -> PhysicsCollider& {
    return Fit(scene, kind, kind == Kind::RestingBody ? scene.CreateCollider(SphereGeometry{}, Pose{at})
                                                      : AddBox(scene, at, {1, 1, 1}));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    PhysicsCollider& other = make(scene, c.other, {1, 0, 0});
    PhysicsCollider& mover = make(scene, c.mover, {-10, 0, 0});
    Recorder r;
    r.Step(scene, 3);  // long enough unmoved for the broadphase to count both as settled
    ASSERT_TRUE(r.events.empty());
    for (float x = -10; x < 0.3f;) {
      for (int move = 0; move < 2; ++move) mover.SetPose(Pose{{x = std::min(x + 0.25f, 0.3f), 0, 0}});
      r.Step(scene);
    }
    r.Step(scene);
    auto names = [&](const PhysicsEvent& e) {
      return (e.a == &mover && e.b == &other) || (e.a == &other && e.b == &mover);
    };
    EXPECT_TRUE(std::all_of(r.events.begin(), r.events.end(), names));
    EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), c.enters);
    EXPECT_EQ(r.Count(PhysicsEventKind::CollisionEnter), c.collisions);
    if (c.other == Kind::RestingBody) {
      EXPECT_GT(other.pose().position.x, 1.01f) << "the body is pushed away";
    }
    auto down = scene.Raycast({0.3f, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->collider, &mover);
    EXPECT_NEAR(down->distance, 9.5f, 1e-3f);
  }
}

// A hit box nudged 3 cm at a time, as a bone sways, stays inside the room the broadphase gave it round
// its last bounds, resting there for steps on end or moved between every step: rays find its leading face at each
// nudge, it meets the body or trigger it creeps into in the step after it touches, and once moved well away it is
// found there, no longer where it was, and leaves the trigger.
TEST(TriggerEvents, AHitBoxNudgedWithinItsBroadphaseRoomIsSeenAndMetWhereItNowIs) {
  struct Case {
    const char* name;
    Kind mover, other;
    int stepsPerNudge;
    int enters, collisions;
  };
  const Case cases[] = {
      {"a fixed box into a kinematic trigger, a step a nudge", Kind::Fixed, Kind::KinematicTrigger, 1, 1, 0},
      {"a fixed box into a kinematic trigger, resting between nudges", Kind::Fixed, Kind::KinematicTrigger, 3, 1, 0},
      {"a kinematic box into a fixed trigger, resting between nudges", Kind::Kinematic, Kind::FixedTrigger, 3, 1, 0},
      {"a fixed box into a resting body", Kind::Fixed, Kind::RestingBody, 1, 0, 1},
      {"a kinematic box into a resting body, resting between nudges", Kind::Kinematic, Kind::RestingBody, 3, 0, 1},
  };
  auto make = [](PhysicsScene& scene, Kind kind, glm::vec3 at) -> PhysicsCollider& {
    return Fit(scene, kind, AddBox(scene, at, {1, 1, 1}));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    PhysicsCollider& other = make(scene, c.other, {1.5f, 0, 0});  // its near face at x = 1
    PhysicsCollider& mover = make(scene, c.mover, {0.2f, 0, 0});  // its leading face at x = 0.7
    Recorder r;
    r.Step(scene, 3);
    ASSERT_TRUE(r.events.empty());
    int touchedAt = -1, metAt = -1;
    for (int nudge = 0; nudge < 14; ++nudge) {
      const float face = 0.7f + 0.03f * static_cast<float>(nudge + 1);
      mover.SetPose(Pose{{face - 0.5f, 0, 0}});
      // Just behind the face it has now, where it was not a nudge ago: at once, and after it has rested.
      auto seen = [&](const char* when) {
        auto down = scene.Raycast({face - 0.004f, 10, 0.45f}, {0, -1, 0});
        ASSERT_TRUE(down.has_value()) << when << " nudge " << nudge;
        EXPECT_EQ(down->collider, &mover) << when << " nudge " << nudge;
        EXPECT_NEAR(down->distance, 9.5f, 1e-3f);
      };
      seen("moved");
      if (touchedAt < 0 && face > 0.999f && c.other != Kind::RestingBody) touchedAt = nudge;  // face to face
      for (int step = 0; step < c.stepsPerNudge; ++step) {
        size_t before = r.events.size();
        r.Step(scene);
        if (metAt < 0 && r.events.size() > before) metAt = nudge;
      }
      seen("rested");
      if (c.other == Kind::RestingBody && r.Count(PhysicsEventKind::CollisionEnter) > 0) break;
    }
    EXPECT_TRUE(std::all_of(r.events.begin(), r.events.end(), [&](const PhysicsEvent& e) {
      return (e.a == &mover && e.b == &other) || (e.a == &other && e.b == &mover);
    }));
    EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), c.enters);
    EXPECT_EQ(r.Count(PhysicsEventKind::CollisionEnter), c.collisions);
    if (touchedAt >= 0) {
      EXPECT_EQ(metAt, touchedAt) << "met in the step after it reached the trigger";
    }

    r.events.clear();
    mover.SetPose(Pose{{0.2f, 0, 6}});
    auto there = scene.Raycast({0.2f, 10, 6}, {0, -1, 0});
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(there->collider, &mover);
    EXPECT_NEAR(there->distance, 9.5f, 1e-3f);
    auto left = scene.Raycast({0.2f, 10, 0}, {0, -1, 0});
    EXPECT_FALSE(left.has_value() && left->collider == &mover) << "still seen where it was";
    r.Step(scene, 2);
    EXPECT_EQ(r.Count(PhysicsEventKind::TriggerExit), c.enters);
  }
}

TEST(TriggerEvents, DisablingEndsTheOverlapWithAnExitAndDestroyingEndsItSilently) {
  PhysicsScene scene;
  PhysicsCollider& trigger = AddBox(scene, {0, 0, 0}, {4, 4, 4});
  trigger.SetTrigger(true);
  PhysicsCollider& a = scene.CreateCollider(SphereGeometry{}, Pose{});
  scene.AddBody(a).SetUseGravity(false);
  PhysicsCollider& b = scene.CreateCollider(SphereGeometry{}, Pose{{1, 0, 0}});
  scene.AddBody(b).SetUseGravity(false);

  Recorder r;
  r.Step(scene);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 2);
  a.SetEnabled(false);
  scene.DestroyCollider(b);
  r.events.clear();
  r.Step(scene, 2);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].kind, PhysicsEventKind::TriggerExit);
  EXPECT_EQ(r.events[0].b, &a);

  a.SetEnabled(true);
  r.events.clear();
  r.Step(scene);
  EXPECT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1);
}

TEST(TriggerEvents, AControllerEntersWhenItWalksInAndExitsWhenTeleportedOut) {
  PhysicsScene scene;
  testing::AddGround(scene);
  PhysicsCollider& volume = AddBox(scene, {0, 1, 3}, {2, 2, 1});
  volume.SetTrigger(true);
  PhysicsController& player = AddPlayer(scene, {0, 0.1f, 0});

  Recorder r;
  for (int i = 0; i < 50; ++i) {
    player.Move({0, -0.05f, 0.06f}, kDt);
    r.Step(scene);
  }
  EXPECT_GT(player.position().z, 2.9f);
  ASSERT_EQ(r.Count(PhysicsEventKind::TriggerEnter), 1);
  EXPECT_EQ(r.events.front().b, &player.collider());

  player.SetPosition({0, 0.1f, -10});
  r.events.clear();
  r.Step(scene);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].kind, PhysicsEventKind::TriggerExit);
}

}  // namespace
}  // namespace platform
