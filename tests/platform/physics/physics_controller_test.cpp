/*
 * Checks how a character controller moves through a physics scene: where it comes to rest, what
 * blocks it, what it climbs, and which contacts, flags and velocity it reports. The fixture tests
 * start with a player settled on flat ground, add obstacles, move the player with Walk or Move,
 * then read its state back. That state describes the latest move, so it is read before the next
 * one. The standing-still tests build their own scenes and check that what a resting controller
 * keeps between moves does not change the outcome, either by putting something into it or by
 * comparing it with a twin made to forget before every move.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/physics/physics_test_util.h"

namespace platform {
namespace {

using testing::AddBox;
using testing::AddPlayer;
using testing::AddRamp;
using testing::Walk;

// Gap expected between the capsule and whatever stops it, so it appears in nearly every resting
// position below.
constexpr float kSkin = 0.08f;

// Each test gets a fresh scene and starts with the player at rest, its feet at about y = 0.08.
class ControllerScene : public ::testing::Test {
 protected:
  ControllerScene() : ground(testing::AddGround(scene)), player(AddPlayer(scene, {0, 1, 0})) {
    // The player is created at y = 1, so it needs this second without sideways speed to come down
    // before a test measures anything.
    Walk(player, {0, 0, 0}, 1);
  }

  // Declared first because members are initialised in declaration order, and the two references
  // below are obtained from it.
  PhysicsScene scene;
  PhysicsCollider& ground;
  PhysicsController& player;
};

TEST_F(ControllerScene, SettlesOnTheGroundKeepingItsSkinAndReportsTheGroundContact) {
  EXPECT_NEAR(player.position().y, kSkin, 2e-3f);
  EXPECT_TRUE(player.isGrounded());
  EXPECT_EQ(player.collisionFlags(), CollisionFlags::Below);
  ASSERT_EQ(player.hits().size(), 1u);
  const PhysicsControllerHit& hit = player.hits()[0];
  EXPECT_EQ(hit.collider, &ground);
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0, 2e-3f);
  // Direction and length describe the motion asked for, not the distance covered: a player already
  // resting on its skin still reports the full 0.3 press.
  EXPECT_EQ(hit.moveDirection, glm::vec3(0, -1, 0));
  EXPECT_NEAR(hit.moveLength, 0.3f, 1e-4f);
}

TEST_F(ControllerScene, WalksAtTheSpeedItIsMovedAndReportsThatVelocity) {
  Walk(player, {0, 0, 6}, 1);
  EXPECT_NEAR(player.position().z, 6, 1e-3f);
  EXPECT_NEAR(player.position().y, kSkin, 2e-3f);
  EXPECT_NEAR(player.velocity().z, 6, 1e-3f);
  EXPECT_TRUE(player.isGrounded());
}

TEST_F(ControllerScene, StopsAtAWallAndSlidesAlongIt) {
  PhysicsCollider& wall = AddBox(scene, {0, 1, 3}, {20, 4, 1});
  Walk(player, {3, 0, 3}, 2);
  // The wall is 1 deep around z = 3, so its near face is at 2.5; less the radius 0.5 and the skin
  // 0.08, the player stops at 1.92.
  EXPECT_NEAR(player.position().z, 2.5f - 0.5f - kSkin, 2e-3f);
  // The blocked z motion must not slow the sideways part: 3 per second for 2 seconds gives 6.
  EXPECT_NEAR(player.position().x, 6, 0.05f);
  EXPECT_TRUE(Has(player.collisionFlags(), CollisionFlags::Sides));
  EXPECT_TRUE(Has(player.collisionFlags(), CollisionFlags::Below));
  // The ground is reported in the same list, so the wall's hit is picked out by its collider.
  auto side = std::find_if(player.hits().begin(), player.hits().end(), [&](auto& h) { return h.collider == &wall; });
  ASSERT_NE(side, player.hits().end());
  EXPECT_NEAR(side->normal.z, -1, 1e-3f);
  // A level direction shows the wall was met by the sideways part of the move, not by the downward
  // press.
  EXPECT_NEAR(side->moveDirection.y, 0, 1e-5f);
}

TEST_F(ControllerScene, StopsInACorner) {
  AddBox(scene, {0, 1, 3}, {20, 4, 1});
  AddBox(scene, {3, 1, 0}, {1, 4, 20});
  Walk(player, {3, 0, 4}, 2);
  EXPECT_NEAR(player.position().z, 2.5f - 0.5f - kSkin, 2e-3f);
  EXPECT_NEAR(player.position().x, 2.5f - 0.5f - kSkin, 2e-3f);
}

TEST_F(ControllerScene, ClimbsStepsUpToTheStepOffset) {
  struct Case {
    float height;
    bool climbs;
  };
  // The heights bracket the step offset, which must lie between 0.25 and 0.35. Each case builds
  // its own scene so that no earlier box stays in the way.
  for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.height);
    PhysicsScene s;
    testing::AddGround(s);
    // Centred at half its height, the box stands on y = 0; it spans z = 2 to 8, so a climber that
    // walks 6 ends on top of it.
    AddBox(s, {0, c.height / 2, 5}, {4, c.height, 6});
    PhysicsController& p = AddPlayer(s, {0, kSkin, 0});
    Walk(p, {0, 0, 3}, 2);
    if (c.climbs) {
      EXPECT_NEAR(p.position().y, c.height + kSkin, 5e-3f);
      EXPECT_NEAR(p.position().z, 6, 0.05f);
    } else {
      EXPECT_NEAR(p.position().y, kSkin, 5e-3f);
      // Blocked by the face at z = 2, the player stops near 2 - 0.5 - 0.08 = 1.42.
      EXPECT_LT(p.position().z, 1.5f);
    }
    EXPECT_TRUE(p.isGrounded());
  }
}

TEST_F(ControllerScene, WalksOnUnderACeilingTooLowForAStepUp) {
  // The capsule's top, skin included, clears the ceiling by less than the step offset.
  AddBox(scene, {0, 2.3f, 4}, {4, 0.2f, 4});
  // The ceiling's underside is at 2.2 and the capsule's top with skin at 0.08 + 2 + 0.08 = 2.16,
  // leaving 0.04 of room. Failing to step up must not cost any forward motion.
  Walk(player, {0, 0, 3}, 2);
  EXPECT_NEAR(player.position().z, 6, 0.05f);
  EXPECT_NEAR(player.position().y, kSkin, 5e-3f);
}

TEST_F(ControllerScene, WalksUpSlopesUpToTheSlopeLimitOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  // The angles bracket the slope limit, which must lie between 40 and 50 degrees.
  for (Case c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{65, false}}) {
    SCOPED_TRACE(c.degrees);
    PhysicsScene s;
    testing::AddGround(s);
    AddRamp(s, c.degrees, 2);
    PhysicsController& p = AddPlayer(s, {0, kSkin, 0});
    Walk(p, {0, 0, 3}, 2);
    if (c.climbs) {
      EXPECT_GT(p.position().z, 5.5f);
      // The ramp starts at z = 2, so this is its surface height under the player: at 40 degrees
      // and z = 5.5, about 2.94. The feet must be above it.
      EXPECT_GT(p.position().y, (p.position().z - 2) * std::tan(glm::radians(c.degrees)));
      EXPECT_TRUE(p.isGrounded());
    } else {
      // Some rise at the foot of the ramp is tolerated, but not a climb.
      EXPECT_LT(p.position().y, 0.3f);
      EXPECT_LT(p.position().z, 2.1f);
    }
  }
}

TEST_F(ControllerScene, WalksDownSlopesKeepingContact) {
  AddRamp(scene, 30, 2);
  // The ramp's surface at z = 8 is 6 * tan(30) = 3.46 high, so the player starts just above it and
  // settles during the next walk.
  player.SetPosition({0, 4, 8});
  Walk(player, {0, 0, 0}, 1);
  float top = player.position().y;
  Walk(player, {0, 0, -3}, 1);
  EXPECT_TRUE(player.isGrounded());
  // Measuring from the settled height cancels the offset between feet and slope; 3 back along z
  // should lower the player by 1.73.
  EXPECT_NEAR(player.position().y, top - 3 * std::tan(glm::radians(30.0f)), 0.05f);
}

TEST_F(ControllerScene, StopsUnderACeilingWhenMovingUp) {
  PhysicsCollider& ceiling = AddBox(scene, {0, 3, 0}, {4, 1, 4});
  CollisionFlags flags = player.Move({0, 2, 0}, 0.02f);
  // Above alone: the Below flag from settling must not carry over into this move.
  EXPECT_EQ(flags, CollisionFlags::Above);
  // The capsule is 2 tall and the ceiling's underside is at 2.5, so its top stops at 2.42.
  EXPECT_NEAR(player.position().y + 2, 2.5f - kSkin, 2e-3f);
  ASSERT_EQ(player.hits().size(), 1u);
  EXPECT_EQ(player.hits()[0].collider, &ceiling);
  EXPECT_NEAR(player.hits()[0].normal.y, -1, 1e-3f);
  EXPECT_FALSE(player.isGrounded());
}

TEST_F(ControllerScene, TeleportsWithoutSweepingAndIsPushedOutByItsNextMove) {
  PhysicsCollider& block = AddBox(scene, {0, 1, 5}, {2, 2, 2});
  player.SetPosition({0, kSkin, 4.8f});
  // Exact equality, although the block spans z = 4 to 6: placing the player does not resolve the
  // overlap, the following Move does.
  EXPECT_EQ(player.position(), glm::vec3(0, kSkin, 4.8f));
  player.Move({0, -0.3f, 0}, 0.02f);
  // These heights run along the capsule's inner axis, from the centre of its lower cap to that of
  // its upper one. Each point must be a radius away from the block, less 1 cm of tolerance.
  for (float y : {0.5f, 1.0f, 1.5f}) {
    glm::vec3 axis = player.position() + glm::vec3(0, y, 0);
    EXPECT_GE(glm::distance(block.ClosestPoint(axis), axis), 0.5f - 1e-2f) << y;
  }
}

TEST_F(ControllerScene, ReportsTheBodyOfWhatItTouchesAndMeasuresItsVelocity) {
  PhysicsCollider& crate = AddBox(scene, {0, 0.5f, 2}, {1, 1, 1});
  PhysicsBody& body = scene.AddBody(crate);
  player.Move({0, -0.3f, 1}, 0.02f);
  const auto& seen = player.hits();
  // Velocity comes from the distance really covered: 0.92 in 0.02 seconds is 46, where the
  // requested 1 would give 50.
  EXPECT_NEAR(player.velocity().z, (1.5f - 0.5f - kSkin) / 0.02f, 0.1f);
  auto side = std::find_if(seen.begin(), seen.end(), [&](auto& h) { return h.collider == &crate; });
  ASSERT_NE(side, seen.end());
  EXPECT_EQ(side->body, &body);
  EXPECT_EQ(side->moveDirection, glm::vec3(0, 0, 1));
  // The requested forward length, though only 0.92 of it was covered.
  EXPECT_NEAR(side->moveLength, 1, 1e-5f);
}

TEST_F(ControllerScene, ADisabledControllerNeitherMovesNorIsSeen) {
  player.SetEnabled(false);
  EXPECT_EQ(player.Move({0, 0, 1}, 0.02f), CollisionFlags::None);
  EXPECT_NEAR(player.position().z, 0, 1e-6f);
  // The ray runs at height 1 straight through where the capsule stands, so only its being disabled
  // lets the ray miss.
  EXPECT_FALSE(scene.Raycast({0, 1, -5}, {0, 0, 1}));
  player.SetEnabled(true);
  auto hit = scene.Raycast({0, 1, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &player.collider());
}

TEST_F(ControllerScene, ControllersBlockEachOther) {
  PhysicsController& other = AddPlayer(scene, {0, kSkin, 3});
  Walk(other, {0, 0, 0}, 0.1f);
  Walk(player, {0, 0, 3}, 2);
  // Two radii and a single skin separate the centres, giving 1.92; the other controller must not
  // be pushed.
  EXPECT_NEAR(player.position().z, 3 - 1 - kSkin, 5e-3f);
  EXPECT_NEAR(other.position().z, 3, 1e-4f);
}


// A controller standing still is not searched for overlaps again while nothing around it changes; each
// of these changes puts something into it, and its next move must still push it out.
TEST(ControllerStandingStill, IsPushedOutOfWhateverComesIntoIt) {
  using Setup = std::function<void(PhysicsScene&, PhysicsController&, PhysicsCollider& box)>;
  // What now stands in the capsule's way.
  using Change = std::function<PhysicsCollider&(PhysicsScene&, PhysicsController&, PhysicsCollider& box)>;
  // The first function clears the box away before the player settles; the second brings a solid
  // into play and returns the collider the player must end up clear of.
  struct Case {
    const char* name;
    Setup before;
    Change change;
    // Capsule radius in force after the change, used for the final distance check.
    float radius = 0.5f;
  };
  // A box 2 deep centred here reaches back to z = 0.2, which is 0.3 inside a capsule of radius 0.5
  // standing at z = 0.
  const glm::vec3 inside{0, 1, 1.2f};
  const Case cases[] = {
      {"a box slid onto it", [](auto&, auto&, auto& box) { box.SetPose(Pose{{0, 1, 6}}); },
       [&](auto&, auto&, auto& box) -> PhysicsCollider& { box.SetPose(Pose{inside}); return box; }},
      {"a box made on it", [](auto& scene, auto&, auto& box) { scene.DestroyCollider(box); },
       [&](auto& scene, auto&, auto&) -> PhysicsCollider& { return AddBox(scene, inside, {2, 2, 2}); }},
      {"a box grown into it", [](auto&, auto&, auto& box) { box.SetShape(BoxGeometry{{0, 0, 1.5f}, {2, 2, 1}}); },
       [](auto&, auto&, auto& box) -> PhysicsCollider& { box.SetShape(BoxGeometry{{0, 0, 0}, {2, 2, 2}}); return box; }},
      {"a box switched on", [](auto&, auto&, auto& box) { box.SetEnabled(false); },
       [](auto&, auto&, auto& box) -> PhysicsCollider& { box.SetEnabled(true); return box; }},
      {"a trigger made solid", [](auto&, auto&, auto& box) { box.SetTrigger(true); },
       [](auto&, auto&, auto& box) -> PhysicsCollider& { box.SetTrigger(false); return box; }},
      {"a box it stops ignoring",
       [](auto& scene, auto& player, auto& box) { scene.IgnoreCollision(player.collider(), box); },
       [](auto& scene, auto& player, auto& box) -> PhysicsCollider& {
         scene.IgnoreCollision(player.collider(), box, false);
         return box;
       }},
      {"its own capsule grown into a box beside it", [](auto&, auto&, auto& box) { box.SetPose(Pose{{0, 1, 2}}); },
       [](auto&, auto& player, auto& box) -> PhysicsCollider& { player.SetRadius(0.8f); return box; }, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    testing::AddGround(scene);
    PhysicsController& player = AddPlayer(scene, {0, 1, 0});
    PhysicsCollider& box = AddBox(scene, inside, {2, 2, 2});
    c.before(scene, player, box);
    Walk(player, {0, 0, 0}, 1);
    // Confirms the box left the player alone while it settled, so any later push comes from the
    // change.
    ASSERT_NEAR(player.position().z, 0, 1e-4f);
    PhysicsCollider& solid = c.change(scene, player, box);
    Walk(player, {0, 0, 0}, 0.02f);
    for (float y : {0.5f, 1.0f, 1.5f}) {
      glm::vec3 axis = player.position() + glm::vec3(0, y, 0);
      EXPECT_GE(glm::distance(solid.ClosestPoint(axis), axis), c.radius - 1e-2f) << "at height " << y;
    }
  }
}

// Wedged between two boxes, a controller standing still ends every move where one searched afresh ends it.
TEST(ControllerStandingStill, WedgedEndsEveryMoveWhereAFreshSearchWould) {
  // The boxes' faces are at z = 0.2 and z = -0.25, a gap of 0.45 for a capsule 1 wide, so leaving
  // one box means entering the other.
  auto wedge = [](PhysicsScene& scene) {
    testing::AddGround(scene);
    AddBox(scene, {0, 1, 0.7f}, {2, 2, 1});
    AddBox(scene, {0, 1, -0.75f}, {2, 2, 1});
    // Returned as a pointer because the lambda's deduced return type would drop a reference and
    // copy the controller.
    return &AddPlayer(scene, {0, 0.1f, 0});
  };
  PhysicsScene kept, fresh;
  PhysicsController& player = *wedge(kept);
  PhysicsController& searched = *wedge(fresh);
  for (int move = 0; move < 30; ++move) {
    SCOPED_TRACE(move);
    searched.SetRadius(searched.radius());  // forgets what it found last
    player.Move({0, -0.3f, 0}, 0.02f);
    searched.Move({0, -0.3f, 0}, 0.02f);
    // Stops at the first divergence, since every later move would start from different places.
    ASSERT_LE(glm::distance(player.position(), searched.position()), 1e-4f);
  }
}

// A controller resting on the ground, pressed down every move as a first-person motor presses it, ends each
// move where one that forgets everything between moves ends it, whatever changes under and around it.
TEST(ControllerStandingStill, RestingEndsEveryMoveWhereAFreshSweepWould) {
  using Change = std::function<void(PhysicsScene&, PhysicsController&, PhysicsCollider& ground, PhysicsCollider& box)>;
  struct Case {
    const char* name;
    Change change;
    float press = 0.3f;  // from the change on
  };
  const Case cases[] = {
      {"nothing", [](auto&, auto&, auto&, auto&) {}},
      {"a press too short to reach the ground", [](auto&, auto&, auto&, auto&) {}, 5e-4f},
      {"the ground lowered", [](auto&, auto&, auto& ground, auto&) { ground.SetPose(Pose{{0, -0.6f, 0}}); }},
      {"the ground raised into it", [](auto&, auto&, auto& ground, auto&) { ground.SetPose(Pose{{0, -0.45f, 0}}); }},
      {"the ground switched off", [](auto&, auto&, auto& ground, auto&) { ground.SetEnabled(false); }},
      {"the ground made a trigger", [](auto&, auto&, auto& ground, auto&) { ground.SetTrigger(true); }},
      {"the ground ignored",
       [](auto& scene, auto& player, auto& ground, auto&) { scene.IgnoreCollision(player.collider(), ground); }},
      {"a slab slid under it", [](auto&, auto&, auto&, auto& box) { box.SetPose(Pose{{0, 0.05f, 0}}); }},
      {"a slab made under it", [](auto& scene, auto&, auto&, auto&) { AddBox(scene, {0.3f, 0.04f, 0}, {1, 0.1f, 1}); }},
      {"another character walked in under its edge",
       [](auto& scene, auto&, auto&, auto&) { AddPlayer(scene, {0.6f, -1.7f, 0}); }},
      {"its skin thinned", [](auto&, auto& player, auto&, auto&) { player.skinWidth = 0.02f; }},
  };
  // Runs two identical scenes in step: index 0 keeps what it found between moves, index 1 is made
  // to forget. A failed ASSERT leaves only this lambda, so the remaining cases still run.
  auto run = [](const Case& c) {
    PhysicsController* players[2];
    PhysicsCollider* grounds[2];
    PhysicsCollider* boxes[2];
    PhysicsScene kept, fresh;
    PhysicsScene* scenes[2] = {&kept, &fresh};
    for (int i = 0; i < 2; ++i) {
      grounds[i] = &testing::AddGround(*scenes[i]);
      boxes[i] = &AddBox(*scenes[i], {0, 0.05f, 8}, {2, 0.1f, 2});
      players[i] = &AddPlayer(*scenes[i], {0, 0.5f, 0});
    }
    for (int move = 0; move < 40; ++move) {
      SCOPED_TRACE(move);
      // Twenty moves let both players settle from y = 0.5; the change then reaches both scenes
      // before the same move.
      if (move == 20)
        for (int i = 0; i < 2; ++i) c.change(*scenes[i], *players[i], *grounds[i], *boxes[i]);
      players[1]->SetRadius(players[1]->radius());  // forgets what it found last
      // Pressed down as the motor presses a grounded body, by a little more or less as the frame time varies.
      float press = move < 20 ? 0.3f : c.press;
      // The factor cycles through 1, 1.01 and 1.02, so a press of 0.3 becomes 0.3, 0.303 and
      // 0.306.
      glm::vec3 motion{0, -press * (1 + 0.01f * static_cast<float>(move % 3)), 0};
      // One player decides for both, so the two always receive the same motion.
      if (!players[0]->isGrounded()) motion.y -= 0.1f;
      for (PhysicsController* p : players) p->Move(motion, 0.02f);
      const PhysicsController& a = *players[0];
      const PhysicsController& b = *players[1];
      ASSERT_LE(glm::distance(a.position(), b.position()), 1e-4f);
      ASSERT_EQ(a.collisionFlags(), b.collisionFlags());
      // Must be an ASSERT: the loop below indexes both lists by the first one's size.
      ASSERT_EQ(a.hits().size(), b.hits().size());
      for (size_t h = 0; h < a.hits().size(); ++h) {
        // Colliders of different scenes have different addresses, so their ids are compared.
        EXPECT_EQ(a.hits()[h].collider->id(), b.hits()[h].collider->id());
        EXPECT_LE(glm::distance(a.hits()[h].point, b.hits()[h].point), 1e-4f);
        EXPECT_LE(glm::distance(a.hits()[h].normal, b.hits()[h].normal), 1e-4f);
        EXPECT_FLOAT_EQ(a.hits()[h].moveLength, b.hits()[h].moveLength);
      }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

}  // namespace
}  // namespace platform
