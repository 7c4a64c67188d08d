/*
 * Checks what PhysicsScene answers to rays, line, sphere and capsule casts and overlaps, and how
 * colliders place their bounds and closest points. The early tests share one small fixture whose
 * distances can be worked out by hand. The later ones fill a scene with seeded random solids or a
 * long row and compare the scene's answers with a second route: Raycast against RaycastAll, or
 * both against a loop that asks each collider itself. Geometry is checked last, case by case, with
 * turned, offset and scaled shapes.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_test_util.h"

namespace platform {
namespace {

using testing::AddBox;

// Slack for comparing a query with a hand-worked value. Where two query routes are compared with
// each other, the tests use a tighter 1e-4 instead.
constexpr float kTol = 2e-3f;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// A row of walls along +z: a 1-thick box at z = 5, a sphere at z = 10, a trigger at z = 3 and a
// box on the ignore-raycast layer at z = 2.
class QueryScene : public ::testing::Test {
 protected:
  // Half sizes give the surfaces the tests count on along z: hidden spans 1.9 to 2.1, trigger 2.75
  // to 3.25, wall 4.5 to 5.5 and ball 9 to 11.
  QueryScene()
      : wall(AddBox(scene, {0, 0, 5}, {4, 4, 1})),
        ball(scene.CreateCollider(SphereGeometry{{0, 0, 0}, 1}, Pose{{0, 0, 10}})),
        trigger(AddBox(scene, {0, 0, 3}, {4, 4, 0.5f})),
        hidden(AddBox(scene, {0, 0, 2}, {4, 4, 0.2f})) {
    trigger.SetTrigger(true);
    hidden.SetLayer(kIgnoreRaycastLayer);
  }

  // Must stay declared before the references: members are initialised in declaration order, and
  // each reference is bound to a collider this scene creates.
  PhysicsScene scene;
  PhysicsCollider& wall;
  PhysicsCollider& ball;
  PhysicsCollider& trigger;
  PhysicsCollider& hidden;
};

TEST_F(QueryScene, RaycastAnswersTheNearestSolidHitOnVisibleLayers) {
  auto hit = scene.Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &wall);
  // The wall's near face is at 5 - 0.5 = 4.5. The trigger and the hidden box are nearer, so this
  // also shows that the default arguments pass over both.
  EXPECT_NEAR(hit->distance, 4.5f, kTol);
  ExpectVec(hit->point, {0, 0, 4.5f});
  ExpectVec(hit->normal, {0, 0, -1});

  // Only the trigger choice differs from the first ray. The hidden box at 1.9 stays masked out, so
  // the trigger at 2.75 is now nearest.
  auto withTriggers = scene.Raycast({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, kDefaultQueryMask, TriggerQuery::Collide);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->collider, &trigger);

  // Here only the mask is widened, so the hidden box is met while triggers are still passed over.
  auto allLayers = scene.Raycast({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, kAllLayers);
  ASSERT_TRUE(allLayers);
  EXPECT_EQ(allLayers->collider, &hidden);

  // The limit ends 0.1 short of the wall's face at 4.5.
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  // Taking layer 0 out of the mask leaves nothing to hit, since both the wall and the ball are on
  // it.
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, kDefaultQueryMask & ~LayerBit(0)));
}

TEST_F(QueryScene, ARayLooksThroughTheCollidersItsAskerDoesNotCount) {
  // The predicate returns true for a collider that counts; one it refuses does not stop the ray,
  // which goes on to what lies behind.
  std::function<bool(const PhysicsCollider&)> notTheWall = [&](const PhysicsCollider& c) { return &c != &wall; };
  auto hit = scene.Raycast({0, 0, 0}, {0, 0, 1}, 100, kDefaultQueryMask, TriggerQuery::Ignore, notTheWall);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ball);
  // The ball's near side is at 10 - 1 = 9.
  EXPECT_NEAR(hit->distance, 9, kTol);
  // What it counts is still seen by layer and trigger choice alone.
  auto withTriggers = scene.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, TriggerQuery::Collide, notTheWall);
  ASSERT_TRUE(withTriggers);
  // The predicate refuses only the wall, so with all layers and triggers let in, the hidden box in
  // front comes first.
  EXPECT_EQ(withTriggers->collider, &hidden);
  std::function<bool(const PhysicsCollider&)> nothing = [](const PhysicsCollider&) { return false; };
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, TriggerQuery::Collide, nothing));
}

TEST_F(QueryScene, RaycastAllGivesOneHitPerColliderNearestFirst) {
  // The direction has length 2 on purpose: distances must come out in world units, not in
  // multiples of the vector given. The ball's face at z = 9 is 10 away from z = -1, where an
  // unscaled parameter would say 5.
  auto hits = scene.RaycastAll({0, 0, -1}, {0, 0, 2}, 100, kAllLayers, TriggerQuery::Collide);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, &hidden);
  EXPECT_EQ(hits[1].collider, &trigger);
  EXPECT_EQ(hits[2].collider, &wall);
  EXPECT_EQ(hits[3].collider, &ball);
  EXPECT_NEAR(hits[3].distance, 10.0f, kTol);
  EXPECT_TRUE(scene.RaycastAll({0, 0, 0}, {0, 1, 0}).empty());
}

TEST_F(QueryScene, QueriesStartingInsideAColliderDoNotSeeIt) {
  // The origin is at the wall's centre, and the ray does not report the wall's far face on its way
  // out either.
  auto fromInsideWall = scene.Raycast({0, 0, 5}, {0, 0, 1});
  ASSERT_TRUE(fromInsideWall);
  EXPECT_EQ(fromInsideWall->collider, &ball);

  // The sphere spans 4.7 to 5.7, so it already overlaps the wall's back at 5.5 although its sweep
  // leads away. It is passed over as for a ray, and the ball stops the sweep after 3.3.
  auto sphereFromInsideWall = scene.SphereCast({0, 0, 5.2f}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(sphereFromInsideWall);
  EXPECT_EQ(sphereFromInsideWall->collider, &ball);
  EXPECT_NEAR(sphereFromInsideWall->distance, 10 - 1 - 0.5f - 5.2f, kTol);
}

TEST_F(QueryScene, LinecastStopsAtItsEnd) {
  EXPECT_FALSE(scene.Linecast({0, 0, 0}, {0, 0, 4.4f}));
  // Runs backwards from beyond the ball, so it meets the far side at z = 11 after 1 unit, with the
  // normal facing back towards the start.
  auto hit = scene.Linecast({0, 0, 12}, {0, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ball);
  EXPECT_NEAR(hit->distance, 1, kTol);
  ExpectVec(hit->normal, {0, 0, 1});
}

TEST_F(QueryScene, SphereAndCapsuleCastsTravelUntilTheShapeTouches) {
  auto sphere = scene.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->collider, &wall);
  // The distance is how far the centre travels, 4.5 - 0.5 = 4, while the hit point lies on the
  // wall's surface.
  EXPECT_NEAR(sphere->distance, 4.0f, kTol);
  ExpectVec(sphere->point, {0, 0, 4.5f}, 0.01f);

  // Passes beside the ball only when thin enough.
  auto beside = scene.SphereCastAll({1.3f, 0, 0}, 0.2f, {0, 0, 1}, 20, kAllLayers, TriggerQuery::Collide);
  // At x = 1.3 the ball is touched only if its radius plus the cast's exceeds 1.3: 1 + 0.2 falls
  // short, 1 + 0.5 does not. The three boxes reach out to x = 2, so both casts meet them.
  EXPECT_EQ(beside.size(), 3u);
  auto all = scene.SphereCastAll({1.3f, 0, 0}, 0.5f, {0, 0, 1}, 20, kAllLayers, TriggerQuery::Collide);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back().collider, &ball);

  auto capsule = scene.CapsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->collider, &wall);
  EXPECT_NEAR(capsule->distance, 4.0f, kTol);
  // The capsule's lowest point is 3 - 0.5 = 2.5, above the boxes' tops at y = 2 and the ball's at
  // y = 1.
  EXPECT_FALSE(scene.CapsuleCast({0, 3, 0}, {0, 4, 0}, 0.5f, {0, 0, 1}, 20));
}

TEST_F(QueryScene, OverlapSphereListsTouchingCollidersByMaskAndTriggerChoice) {
  // The sphere also reaches the trigger, whose back is 0.75 away, but by default triggers are not
  // listed.
  EXPECT_EQ(scene.OverlapSphere({0, 0, 4}, 1), (std::vector<PhysicsCollider*>{&wall}));
  // Even with all layers the hidden box stays out, as its back at z = 2.1 is 1.9 away. Comparing
  // vectors also fixes the order, wall before trigger.
  EXPECT_EQ(scene.OverlapSphere({0, 0, 4}, 1.1f, kAllLayers, TriggerQuery::Collide),
            (std::vector<PhysicsCollider*>{&wall, &trigger}));
  // From 6.5 to 8.5 the sphere lies in the gap between the wall's back at 5.5 and the ball's front
  // at 9.
  EXPECT_TRUE(scene.OverlapSphere({0, 0, 7.5f}, 1).empty());
}

TEST_F(QueryScene, DisabledCollidersAreNotSeenUntilEnabledAgain) {
  wall.SetEnabled(false);
  EXPECT_EQ(scene.Raycast({0, 0, 0}, {0, 0, 1})->collider, &ball);
  // The same sphere finds the wall while it is enabled, so the empty list comes from the switch
  // alone.
  EXPECT_TRUE(scene.OverlapSphere({0, 0, 4}, 1).empty());
  wall.SetEnabled(true);
  EXPECT_EQ(scene.Raycast({0, 0, 0}, {0, 0, 1})->collider, &wall);
}

TEST(MeshQueries, RaysSeeFrontFacesOnly) {
  PhysicsScene scene;
  // A 10 by 10 floor at y = 1 facing up.
  PhysicsCollider& floor = scene.CreateCollider(
      MeshGeometry{{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}}, Pose{{0, 1, 0}});
  // The triangles are wound so that the cross product of their edges points to +y. A ray coming
  // down meets the front and one coming up passes through the back.
  auto fromAbove = scene.Raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(fromAbove);
  EXPECT_EQ(fromAbove->collider, &floor);
  EXPECT_NEAR(fromAbove->distance, 2, kTol);
  ExpectVec(fromAbove->normal, {0, 1, 0});
  EXPECT_FALSE(scene.Raycast({1, -3, 1}, {0, 1, 0}));

  auto sphere = scene.SphereCast({1, 3, 1}, 0.5f, {0, -1, 0});
  ASSERT_TRUE(sphere);
  // The centre stops one radius above the floor: 3 - 1 - 0.5.
  EXPECT_NEAR(sphere->distance, 1.5f, kTol);
}

TEST(MeshQueries, BadTrianglesAreDroppedAndAnEmptyMeshHitsNothing) {
  PhysicsScene scene;
  // With two vertices, index 7 names none, and the last two indices do not make up a triangle, so
  // no triangle is left.
  PhysicsCollider& bad = scene.CreateCollider(MeshGeometry{{{0, 0, 0}, {0, 0, 1}}, {0, 1, 7, 0, 1}});
  EXPECT_FALSE(scene.Raycast({0, 1, 0}, {0, -1, 0}));
  // With no surface to be near, the answer is exactly the zero vector, whatever point is asked
  // about.
  EXPECT_EQ(bad.ClosestPoint({3, 3, 3}), glm::vec3(0));
}

// Boxes, characters' spheres and a level mesh of many walls scattered about: whatever order a ray meets them
// in, its hit is the nearest of all its hits.
TEST(MeshQueries, ARaysHitIsTheNearestOfAllItsHitsAmongManySolidsAndMeshWalls) {
  PhysicsScene scene;
  // A fixed seed makes the engine give the same sequence in each run, so a failing ray number can
  // be looked at again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> at(-20, 20);
  // Heights are squeezed to -5 to 5 against -20 to 20 across, which packs the solids densely
  // enough for rays to cross several.
  auto somewhere = [&] { return glm::vec3(at(random), at(random) / 4, at(random)); };
  for (int i = 0; i < 40; ++i) {
    AddBox(scene, somewhere(), {1, 2, 1});
    // Kinematic bodies are not pulled down by gravity, so the spheres are still where they were
    // put after the steps below.
    scene.AddBody(scene.CreateCollider(SphereGeometry{{0, 0, 0}, 0.7f}, Pose{somewhere()})).SetKinematic(true);
  }
  MeshGeometry walls;
  for (int i = 0; i < 40; ++i) {
    glm::vec3 corner = somewhere(), along = glm::normalize(somewhere()) * 3.0f;
    // Each wall adds four vertices to the one shared mesh, so its indices must start at the count
    // before they are added.
    int first = static_cast<int>(walls.vertices.size());
    walls.vertices.insert(walls.vertices.end(), {corner, corner + along, corner + along + glm::vec3(0, 2, 0), corner + glm::vec3(0, 2, 0)});
    // Both faces, as a wall seen from either side.
    for (int k : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) walls.indices.push_back(first + k);
  }
  scene.CreateCollider(walls);
  for (int i = 0; i < 10; ++i) scene.Step(0.02f);  // the still colliders settle into the broadphase's fixed tree

  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    // The direction is left unnormalised, and both queries get the same one, so they must treat
    // its length and the limit of 60 alike.
    glm::vec3 origin = somewhere(), direction = somewhere() - origin;
    auto all = scene.RaycastAll(origin, direction, 60);
    auto first = scene.Raycast(origin, direction, 60);
    ASSERT_EQ(first.has_value(), !all.empty()) << "ray " << i;
    if (!first) continue;
    ++hits;
    EXPECT_EQ(first->collider, all.front().collider) << "ray " << i;
    // Only the distance is held to a tolerance; the collider must be the very same one.
    EXPECT_NEAR(first->distance, all.front().distance, 1e-4f) << "ray " << i;
  }
  // Without this floor the test would pass even if both queries found nothing on every ray.
  EXPECT_GT(hits, 100);
}

// Checks a ray's hits against asking each solid in turn; returns whether it hit anything.
bool ExpectHitsOfEverySolid(const PhysicsScene& scene, const std::vector<PhysicsCollider*>& solids, glm::vec3 origin,
                            glm::vec3 direction, float maxDistance) {
  glm::vec3 unit = direction / glm::length(direction);  // as the scene makes it
  std::vector<PhysicsHit> expected;
  // Each solid is asked by itself, so a collider the scene's own search skips shows up as a
  // missing hit. The reach is capped at 10000, which also gives RayEntry a finite length when the
  // caller passes kInfiniteDistance.
  for (PhysicsCollider* solid : solids)
    if (auto entry = solid->RayEntry(origin, unit, std::min(maxDistance, 10000.0f)))
      expected.push_back({origin + unit * entry->distance, entry->normal, entry->distance, solid});
  // Equal distances are ordered by id, so the expected list has a single order to compare with.
  std::sort(expected.begin(), expected.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.collider->id() < b.collider->id());
  });

  auto all = scene.RaycastAll(origin, direction, maxDistance);
  EXPECT_EQ(all.size(), expected.size());
  // EXPECT_EQ does not stop the function when the sizes differ, so the loop runs only over the
  // part both lists have.
  for (std::size_t k = 0; k < std::min(all.size(), expected.size()); ++k) {
    EXPECT_EQ(all[k].collider, expected[k].collider) << "hit " << k;
    EXPECT_NEAR(all[k].distance, expected[k].distance, 1e-4f) << "hit " << k;
  }
  auto first = scene.Raycast(origin, direction, maxDistance);
  EXPECT_EQ(first.has_value(), !expected.empty());
  // Leaves before either side is dereferenced when one is empty; a mismatch has already been
  // recorded above. ASSERT macros cannot do this here, as they return void and this function
  // returns bool.
  if (!first || expected.empty()) return false;
  EXPECT_EQ(first->collider, expected.front().collider);
  EXPECT_NEAR(first->distance, expected.front().distance, 1e-4f);
  ExpectVec(first->point, expected.front().point);
  ExpectVec(first->normal, expected.front().normal);
  return true;
}

// Turned boxes, spheres and capsules, some settled into the broadphase's fixed tree and some moving: rays
// of every slant, along the axes too, find exactly the hits that asking each solid in turn finds.
TEST(SolidQueries, RaysFindWhatAskingEverySolidInTurnFinds) {
  PhysicsScene scene;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> at(-25, 25), size(0.3f, 3);
  auto somewhere = [&] { return glm::vec3(at(random), at(random) / 3, at(random)); };
  // The angle is in radians and ranges over several full turns either way, about an axis of random
  // slant.
  auto turn = [&] { return glm::angleAxis(at(random), glm::normalize(somewhere() + glm::vec3(0, 0.1f, 0))); };
  std::vector<PhysicsCollider*> solids;
  auto addSolids = [&](int count) {
    for (int i = 0; i < count; ++i) {
      solids.push_back(&AddBox(scene, somewhere(), {size(random), size(random), size(random)}, turn()));
      solids.push_back(&scene.CreateCollider(SphereGeometry{{0, 0, 0}, size(random) / 2}, Pose{somewhere()}));
      // Radii stay below 1, so a height of 2 is room enough for both caps, and i % 3 runs the long
      // axis through x, y and z in turn.
      solids.push_back(&scene.CreateCollider(CapsuleGeometry{{0, 0, 0}, size(random) / 3, 2, i % 3}, Pose{somewhere(), turn()}));
    }
  };
  // The first 180 solids go through ten steps before 60 more are added, so the rays meet both
  // settled and newly added colliders.
  addSolids(60);
  for (int i = 0; i < 10; ++i) scene.Step(0.02f);
  addSolids(20);
  // Turns solids from both batches into kinematic bodies after the steps, so the rays also meet
  // colliders whose kind has just changed.
  for (PhysicsCollider* solid : solids)
    if (solid->id() % 4 == 0) scene.AddBody(*solid).SetKinematic(true);

  // Which of a ray's direction components are kept: all, or some left exactly zero.
  const glm::vec3 keeps[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  std::uniform_real_distribution<float> reach(1, 70);
  int hits = 0;
  for (int i = 0; i < 700; ++i) {
    // Multiplying by the mask makes the dropped components exactly zero, the case where a box test
    // that divides by the direction needs care.
    glm::vec3 origin = somewhere(), direction = (somewhere() - origin) * keeps[i % std::size(keeps)];
    // A masked direction can come out almost zero, and the helper divides by its length.
    if (glm::length(direction) < 1e-3f) continue;
    SCOPED_TRACE("ray " + std::to_string(i));
    // Every fifth ray is unlimited. As 5 and 7 share no factor, each direction mask meets both
    // limited and unlimited rays within 35 rounds. The returned bool adds 1 for each ray that hit.
    hits += ExpectHitsOfEverySolid(scene, solids, origin, direction, i % 5 == 0 ? kInfiniteDistance : reach(random));
  }
  EXPECT_GT(hits, 150);
}

// Solids laid one after another in a long row, as a level is loaded, can leave the broadphase's tree far
// deeper than it is wide: rays along and across the row still find every one.
TEST(SolidQueries, RaysThroughALongRowOfSolidsFindEveryOne) {
  PhysicsScene scene;
  std::vector<PhysicsCollider*> solids;
  // Centres are 2 apart and boxes 1 wide, so box i spans 2i - 0.5 to 2i + 0.5 with a gap of 1
  // after it.
  for (int i = 0; i < 300; ++i) solids.push_back(&AddBox(scene, {2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}));
  struct Ray {
    glm::vec3 origin, direction;
    float maxDistance;
    std::size_t hits;
  };
  // The counts are worked out by hand. From x = -5, 100 units reach 95, and near faces at 2i - 0.5
  // stay below that for i = 0 to 47, which is 48. From 301, in a gap, 60 units reach 361 and meet
  // boxes 151 to 180, which is 30. The slanted ray crosses the row between x = 100.95 and 101.05,
  // inside the gap from 100.5 to 101.5.
  const Ray rays[] = {
      {{-5, 0, 0}, {1, 0, 0}, kInfiniteDistance, 300},
      {{605, 0, 0}, {-1, 0, 0}, kInfiniteDistance, 300},
      {{-5, 0.2f, 0.1f}, {1, 0, 0}, 100, 48},
      {{301, 0, 0}, {1, 0, 0}, 60, 30},
      {{100, 5, 0}, {0, -1, 0}, 10, 1},
      {{102, 0, -10}, {0, 0, 1}, kInfiniteDistance, 1},
      {{100, 0, -10}, {0.1f, 0, 1}, kInfiniteDistance, 0},  // through the gap between two
      {{-10, 2, 0}, {1, 0, 0}, kInfiniteDistance, 0},        // over the row
  };
  for (const Ray& ray : rays) {
    SCOPED_TRACE(::testing::Message() << "from " << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z);
    ExpectHitsOfEverySolid(scene, solids, ray.origin, ray.direction, ray.maxDistance);
    // The helper compares two computed lists, which could both be short in the same way; the hand
    // count rules that out.
    EXPECT_EQ(scene.RaycastAll(ray.origin, ray.direction, ray.maxDistance).size(), ray.hits);
  }
}

// Rays at turned, offset and scaled solids meet their surfaces exactly: faces, sides, caps, and miss them by
// a hair past an edge.
TEST(ColliderGeometry, RaysMeetTurnedAndScaledSolidsOnTheirSurfaces) {
  PhysicsScene scene;
  // A quarter turn about y takes +z to +x and +x to -z. The capsule along x therefore ends up
  // along z.
  glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  glm::quat tilt = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  struct Case {
    ColliderGeometry shape;
    Pose pose;
    glm::vec3 scale, origin, direction;
    std::optional<float> distance;  // none: a miss
    glm::vec3 normal;
  };
  // In the tilted case the square's faces lie where |x| + |y| = sqrt(2), so at y = 0.2 the ray
  // enters at x = 0.2 - sqrt(2), which is 5.2 - sqrt(2) from x = -5. The sphere scaled by 2 along
  // x alone grows to radius 2 all round, hence 5 - 2 = 3. The last ray meets a cap centred at z =
  // -1.5 at depth sqrt(0.25 - 0.09) = 0.4, so at -1.9, which is 7.1 from -9.
  const Case cases[] = {
      // The box's offset and long side turn with it: its near face is at x = 11 - 2.
      {BoxGeometry{{0, 0, 1}, {2, 2, 4}}, Pose{{10, 0, 0}, turn}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 9, {-1, 0, 0}},
      {BoxGeometry{{0, 0, 1}, {2, 2, 4}}, Pose{{10, 0, 0}, turn}, {1, 1, 1}, {0, 1.01f, 0}, {1, 0, 0}, {}, {}},
      {BoxGeometry{{0, 0, 0}, {2, 2, 2}}, Pose{{0, 0, 0}, tilt}, {1, 1, 1}, {-5, 0.2f, 0}, {1, 0, 0}, 5.2f - std::sqrt(2.0f),
       glm::normalize(glm::vec3(-1, 1, 0))},
      {BoxGeometry{{0, 0, 0}, {1, 1, 1}}, Pose{{0, 0, 5}}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
      {SphereGeometry{{0, 1, 0}, 1}, Pose{{0, 0, 5}}, {2, 1, 1}, {0, 1, 0}, {0, 0, 1}, 3, {0, 0, -1}},
      {SphereGeometry{{0, 0, 0}, 1}, Pose{{0, 0, 5}}, {1, 1, 1}, {1.01f, 0, 0}, {0, 0, 1}, {}, {}},
      // Up the y axis: the side at its middle, the lower cap from below, and past its top from the side.
      {CapsuleGeometry{{0, 1, 0}, 0.5f, 3, 1}, Pose{{0, 0, 0}}, {1, 1, 1}, {-5, 1, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
      {CapsuleGeometry{{0, 1, 0}, 0.5f, 3, 1}, Pose{{0, 0, 0}}, {1, 1, 1}, {0, -5, 0}, {0, 1, 0}, 4.5f, {0, -1, 0}},
      {CapsuleGeometry{{0, 1, 0}, 0.5f, 3, 1}, Pose{{0, 0, 0}}, {1, 1, 1}, {-5, 2.51f, 0}, {1, 0, 0}, {}, {}},
      // Along x and turned to run along z; a ray at a cap's edge meets the rounded end.
      {CapsuleGeometry{{0, 0, 0}, 0.5f, 4, 0}, Pose{{0, 0, 0}, turn}, {1, 1, 1}, {0, 0, -9}, {0, 0, 1}, 7, {0, 0, -1}},
      {CapsuleGeometry{{0, 0, 0}, 0.5f, 4, 2}, Pose{{0, 0, 0}}, {1, 1, 1}, {0.3f, 0, -9}, {0, 0, 1}, 7.1f,
       glm::normalize(glm::vec3(0.3f, 0, -0.4f))},
  };
  for (const Case& c : cases) {
    PhysicsCollider& collider = scene.CreateCollider(c.shape, c.pose);
    // Scale is set after creation, so the ray must see the changed shape without a step in
    // between.
    collider.SetScale(c.scale);
    auto hit = scene.Raycast(c.origin, c.direction);
    SCOPED_TRACE(::testing::Message() << "from " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_EQ(hit->collider, &collider);
      EXPECT_NEAR(hit->distance, *c.distance, kTol);
      // Holds because every direction in the table has unit length.
      ExpectVec(hit->point, c.origin + c.direction * *c.distance);
      ExpectVec(hit->normal, c.normal);
      EXPECT_FALSE(scene.Raycast(c.origin, c.direction, *c.distance - 0.01f));
    }
    // The cases overlap in space, so each collider must be gone before the next ray is cast.
    scene.DestroyCollider(collider);
  }
}

TEST(ColliderGeometry, BoundsAndClosestPointFollowPoseAndScale) {
  PhysicsScene scene;
  glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  PhysicsCollider& box = scene.CreateCollider(BoxGeometry{{1, 0, 0}, {2, 2, 4}}, Pose{{10, 0, 0}, turn});
  // The centre offset and the long side turn with the box: +x goes to -z.
  ExpectVec(box.bounds().center(), {10, 0, -1});
  // The turned box is 4 long in x and 2 in z, so it spans x from 8 to 12; that puts the closest
  // point to x = 20 at 12.
  ExpectVec(box.bounds().size(), {4, 2, 2});
  ExpectVec(box.ClosestPoint({20, 0, -1}), {12, 0, -1});
  // A point inside is its own closest point; it is not pushed out to the surface.
  ExpectVec(box.ClosestPoint({10, 0, -1}), {10, 0, -1});

  PhysicsCollider& capsule = scene.CreateCollider(CapsuleGeometry{{0, 1, 0}, 0.5f, 3, 1}, Pose{{0, 0, 0}});
  // Height counts the caps: 3 high about y = 1 gives -0.5 to 2.5.
  ExpectVec(capsule.bounds().min, {-0.5f, -0.5f, -0.5f});
  ExpectVec(capsule.bounds().max, {0.5f, 2.5f, 0.5f});
  ExpectVec(capsule.ClosestPoint({0, 10, 0}), {0, 2.5f, 0});
  ExpectVec(capsule.ClosestPoint({3, 1, 0}), {0.5f, 1, 0});
  // Lies in the upper cap, which is centred at y = 2 with radius 0.5, and so above the straight
  // side.
  EXPECT_TRUE(capsule.Contains({0, 2.2f, 0}));
  EXPECT_FALSE(capsule.Contains({0, 2.6f, 0}));

  PhysicsCollider& sphere = scene.CreateCollider(SphereGeometry{{0, 0, 0}, 1}, Pose{{0, 5, 0}});
  sphere.SetScale({2, 1, 1});
  // The largest scale factor sets the radius, so the sphere stays round and its bounds are 4 in
  // each direction.
  ExpectVec(sphere.bounds().size(), {4, 4, 4});
  ExpectVec(sphere.ClosestPoint({0, 0, 0}), {0, 3, 0});

  PhysicsCollider& mesh = scene.CreateCollider(MeshGeometry{{{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {0, 1, 2}}, Pose{{0, -3, 0}});
  ExpectVec(mesh.bounds().min, {0, -3, 0});
  ExpectVec(mesh.bounds().max, {2, -3, 2});
  ExpectVec(mesh.ClosestPoint({0.5f, 0, 0.5f}), {0.5f, -3, 0.5f});
  // The point is beyond the slanted edge x + z = 2, and the nearest spot on it is the edge's
  // middle.
  ExpectVec(mesh.ClosestPoint({3, -3, 3}), {1, -3, 1});
}

}  // namespace
}  // namespace platform
