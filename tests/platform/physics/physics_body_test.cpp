/*
 * Builds a small scene for each check, steps it at a fixed rate and compares the bodies' motion
 * with values worked out by hand. A body is added to an existing collider: position is read from
 * the collider's pose, velocity and sleep from the body. Forces, constraints and ignored pairs are
 * set up before the steps that should feel them, and StepFor can gather the events raised on the
 * way.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/physics/physics_test_util.h"

namespace platform {
namespace {

using testing::AddBox;
using testing::AddGround;

// The expected numbers below are worked out for this step, which is fifty to the second.
constexpr float kDt = 0.02f;

void StepFor(PhysicsScene& scene, float seconds, std::vector<PhysicsEvent>* events = nullptr) {
  for (float t = 0; t < seconds - 1e-4f; t += kDt) {
    scene.Step(kDt);
    if (events) events->insert(events->end(), scene.events().begin(), scene.events().end());
  }
}

// Half a second in, the ball has fallen about 1.23 and is still in the air, so the events gathered
// afterwards cover the whole landing.
TEST(PhysicsBody, FallsUnderGravityAndComesToRestOnTheGroundWithOneCollisionEnter) {
  PhysicsScene scene;
  PhysicsCollider& ground = AddGround(scene);
  PhysicsCollider& ball = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.5f}, Pose{{0, 3, 0}});
  PhysicsBody& body = scene.AddBody(ball);

  StepFor(scene, 0.5f);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.01f);
  // The tolerance leaves room for stepping: adding speed in jumps of 0.02 seconds shifts the fall
  // by about 0.05 from the exact formula.
  EXPECT_NEAR(ball.pose().position.y, 3 - 0.5f * 9.81f * 0.25f, 0.1f);

  std::vector<PhysicsEvent> events;
  StepFor(scene, 3, &events);
  EXPECT_NEAR(ball.pose().position.y, 0.5f, 0.02f);
  EXPECT_NEAR(body.velocity().y, 0, 0.01f);
  // Exactly one event in three seconds also means that the resting ball never leaves the ground
  // and meets it again.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PhysicsEventKind::CollisionEnter);
  EXPECT_EQ(events[0].a, &ground);
  EXPECT_EQ(events[0].b, &ball);
  EXPECT_NEAR(events[0].point.y, 0, 0.1f);
  // The normal points from b, the ball, down to a, the ground.
  EXPECT_NEAR(events[0].normal.y, -1, 1e-3f);
}

// There is nothing underneath the box, so a body that wrongly fell would drop about 4.9 in the
// second.
TEST(PhysicsBody, StaysInPlaceWhenKinematicWithoutGravityOrFrozen) {
  struct Case {
    const char* name;
    std::function<void(PhysicsBody&)> setUp;
  };
  const Case cases[] = {
      {"kinematic", [](PhysicsBody& b) { b.SetKinematic(true); }},
      {"no gravity", [](PhysicsBody& b) { b.SetUseGravity(false); }},
      {"frozen", [](PhysicsBody& b) { b.SetConstraints(RigidbodyConstraints::FreezeAll); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    PhysicsCollider& box = AddBox(scene, {1, 5, 2}, {1, 1, 1});
    c.setUp(scene.AddBody(box));
    StepFor(scene, 1);
    EXPECT_NEAR(glm::distance(box.pose().position, glm::vec3(1, 5, 2)), 0, 1e-4f);
  }
}

TEST(PhysicsBody, ForcesActForOneStepAndImpulsesAtOnce) {
  PhysicsScene scene;
  PhysicsCollider& box = AddBox(scene, {0, 0, 0}, {1, 1, 1});
  PhysicsBody& body = scene.AddBody(box);
  body.SetUseGravity(false);
  body.SetMass(2);

  body.AddForce({0, 0, 2}, ForceMode::Impulse);
  // Impulse 2 on mass 2 gives speed 1 before any step has run.
  EXPECT_NEAR(body.velocity().z, 1, 1e-5f);
  body.AddForce({10, 0, 0});
  StepFor(scene, 0.1f);
  // The force counts in the first of the five steps only: 10 / 2 x 0.02 = 0.1. Had it stayed on,
  // the speed would be 0.5.
  EXPECT_NEAR(body.velocity().x, 10 / 2.0f * kDt, 1e-5f);
  EXPECT_NEAR(box.pose().position.z, 0.1f, 1e-4f);
}

TEST(PhysicsBody, TurnsUnderOffCentreForcesUnlessRotationIsFrozen) {
  for (auto constraints : {RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation}) {
    PhysicsScene scene;
    PhysicsCollider& box = AddBox(scene, {0, 0, 0}, {1, 1, 1});
    PhysicsBody& body = scene.AddBody(box);
    body.SetUseGravity(false);
    body.SetConstraints(constraints);
    // Half a unit from the centre, this impulse has a turning part of (0.5, 0, 0) x (0, 0, 1) =
    // (0, -0.5, 0). Freezing rotation must drop that part and leave the straight push whole.
    body.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    StepFor(scene, 0.1f);
    EXPECT_NEAR(body.velocity().z, 1, 1e-4f);
    EXPECT_EQ(glm::length(body.angularVelocity()) > 0.1f, constraints == RigidbodyConstraints::None);
  }
}

TEST(PhysicsBody, ExplosionForceFadesWithDistanceToTheNearestPointAndLiftsWithTheUpwardModifier) {
  struct Case {
    glm::vec3 boxAt;
    float radius;
    glm::vec3 velocity;
  };
  // In the first row the box's near face is at x = 2.5, so 100 x (1 - 2.5 / 5) = 50. In the third
  // it is at 9.5, beyond the radius of 5.
  const Case cases[] = {
      {{3, 0, 0}, 5, {50, 0, 0}},     // nearest point 2.5 away: half the force
      {{3, 0, 0}, 0, {100, 0, 0}},    // no radius: no fading
      {{10, 0, 0}, 5, {0, 0, 0}},     // out of reach
      {{0, 0.2f, 0}, 5, {0, 100, 0}},  // inside the box: away from its middle
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    PhysicsCollider& box = AddBox(scene, c.boxAt, {1, 1, 1});
    PhysicsBody& body = scene.AddBody(box);
    body.SetUseGravity(false);
    body.AddExplosionForce(100, {0, 0, 0}, c.radius, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::distance(body.velocity(), c.velocity), 0, 1e-3f) << c.boxAt.x << " r " << c.radius;
  }

  PhysicsScene scene;
  PhysicsCollider& box = AddBox(scene, {3, 0, 0}, {1, 1, 1});
  PhysicsBody& body = scene.AddBody(box);
  // No step follows, so gravity, left on here, plays no part in the speeds read below.
  body.AddExplosionForce(100, {0, 0, 0}, 5, 2, ForceMode::Impulse);
  EXPECT_GT(body.velocity().y, 10);
  EXPECT_GT(body.velocity().x, 10);
}

// Left alone, the ball would rest at 0.5. Falling freely for a second from 2 takes it to about
// -2.9, and an ignored pair must raise no events either.
TEST(PhysicsBody, IgnoredCollidersPassThroughEachOther) {
  PhysicsScene scene;
  PhysicsCollider& ground = AddGround(scene);
  PhysicsCollider& ball = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.5f}, Pose{{0, 2, 0}});
  scene.AddBody(ball);
  scene.IgnoreCollision(ground, ball);
  std::vector<PhysicsEvent> events;
  StepFor(scene, 1, &events);
  EXPECT_LT(ball.pose().position.y, -1);
  EXPECT_TRUE(events.empty());
}

TEST(PhysicsBody, KinematicBodyMovedByPosePushesDynamicBodies) {
  PhysicsScene scene;
  PhysicsCollider& pusher = AddBox(scene, {0, 0, 0}, {1, 1, 1});
  PhysicsBody& kinematic = scene.AddBody(pusher);
  kinematic.SetKinematic(true);
  PhysicsCollider& crate = AddBox(scene, {1.6f, 0, 0}, {1, 1, 1});
  scene.AddBody(crate).SetUseGravity(false);

  for (int i = 1; i <= 20; ++i) {
    // Moves 0.1 a step, reaching x = 2 after twenty steps. No velocity is set; the body has to
    // derive 0.1 / 0.02 = 5 from the change of pose.
    pusher.SetPose(Pose{{i * 5 * kDt, 0, 0}});
    scene.Step(kDt);
  }
  EXPECT_NEAR(kinematic.velocity().x, 5, 1e-3f);
  // The pusher's front face ends at 2.5, so a crate pushed clear of it has its centre near 3; one
  // left behind would still be at 1.6.
  EXPECT_GT(crate.pose().position.x, 2.5f);
}

TEST(PhysicsBody, ASleepingBodyHangsWhereItIsUntilAForceAMoveOrABodyThatStrikesItWakesIt) {
  struct Case {
    const char* name;
    std::function<void(PhysicsScene&, PhysicsCollider& sleeper)> wake;
  };
  const Case cases[] = {
      {"a force", [](PhysicsScene&, PhysicsCollider& s) { s.attachedBody()->AddForce({0, 0, 1}); }},
      {"a move", [](PhysicsScene&, PhysicsCollider& s) { s.SetPose(Pose{s.pose().position + glm::vec3(0.1f, 0, 0)}); }},
      {"a body thrown at it",
       [](PhysicsScene& scene, PhysicsCollider& s) {
         // The gap between the surfaces is 2 - 0.5 - 0.3 = 1.2, which at 0.2 a step is crossed in
         // about six steps, leaving time to see the box fall.
         PhysicsBody& ball = scene.AddBody(scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.3f}, Pose{s.pose().position + glm::vec3(-2, 0, 0)}));
         ball.SetUseGravity(false);
         ball.SetVelocity({10, 0, 0});
       }},
      {"a kinematic body pushed into it",
       [](PhysicsScene& scene, PhysicsCollider& s) {
         // The faces start 0.2 apart and the pusher travels 0.5, so it meets the box partway
         // through its ten moves.
         PhysicsCollider& pusher = AddBox(scene, s.pose().position + glm::vec3(-1.2f, 0, 0), {1, 1, 1});
         scene.AddBody(pusher).SetKinematic(true);
         for (int i = 1; i <= 10; ++i) {
           pusher.SetPose(Pose{pusher.pose().position + glm::vec3(0.05f, 0, 0)});
           scene.Step(kDt);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    PhysicsCollider& box = AddBox(scene, {0, 5, 0}, {1, 1, 1});
    PhysicsBody& body = scene.AddBody(box);
    // A force still waiting to act must keep the body awake. The step after this uses it up, and
    // only then does Sleep take hold.
    body.AddForce({0, 1, 0});
    body.Sleep();
    EXPECT_FALSE(body.sleeping()) << "it slept with a force still to act";
    scene.Step(kDt);
    body.Sleep();
    ASSERT_TRUE(body.sleeping());
    // Read after that step, since the body has already moved a little from y = 5.
    float sleptAt = box.pose().position.y;
    StepFor(scene, 1);
    // Compared exactly: a sleeping body must not be moved at all, not even by rounding.
    EXPECT_EQ(box.pose().position.y, sleptAt) << "a sleeping body fell";
    EXPECT_EQ(body.velocity(), glm::vec3(0));

    c.wake(scene, box);
    StepFor(scene, 0.5f);
    EXPECT_FALSE(body.sleeping());
    // Half a second of free fall is about 1.2, so 0.3 allows for cases where the body is struck
    // some steps later.
    EXPECT_LT(box.pose().position.y, sleptAt - 0.3f) << "it hangs on after it woke";
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The wall fills z from 4.9 to 5.1, while the ball's steps would put it at 2, 4 and then 6.
// Checking for overlap only at those places would miss the wall, so the path between them has to
// be tested too.
TEST(PhysicsBody, AFastSmallBodyStopsAtAThinWallInsteadOfPassingThrough) {
  PhysicsScene scene;
  scene.CreateCollider(BoxGeometry{{0, 0, 0}, {2, 2, 0.2f}}, Pose{{0, 0, 5}});
  PhysicsCollider& grenade = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.1f}, Pose{{0, 0, 0}});
  PhysicsBody& body = scene.AddBody(grenade);
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 100});  // 2 units a step against a 0.2-unit wall
  StepFor(scene, 0.5f);
  EXPECT_LT(grenade.pose().position.z, 5.0f);
}

}  // namespace
}  // namespace platform
