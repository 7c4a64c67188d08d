/*
 * Runs the physics components inside a whole test world: objects are built with colliders, bodies
 * and controllers, changed through their transforms or fields, and then looked at through
 * PhysicsWorld queries. Many checks query straight after a change, with no frame between, because
 * a query has to see the change by itself; others step the world first to see what the simulation
 * does. A probe behaviour records the hooks objects receive. The last test compares a cast that
 * keeps state between frames with a fresh one.
 */
#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/repeated_cast.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"

namespace platform {
namespace {

// Records the physics hooks its object receives.
class PhysicsProbe : public Behaviour {
 public:
  // Trigger and collision hooks share this one list, so their order relative to each other can be
  // checked. Controller hits are kept apart in hits.
  std::vector<std::string> log;
  std::vector<Collision> collisions;
  std::vector<ControllerColliderHit> hits;

  void OnTriggerEnter(Collider& other) override { log.push_back("enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.name()); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("collide " + c.collider->name());
    collisions.push_back(c);
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() {
    world.MakeCurrent();
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    ground.transform().SetPosition({0, -0.5f, 0});
  }

  // Objects are left unscaled, so size is the box's size in the world and at its centre.
  GameObject& Box(const std::string& name, vec3 at, vec3 size) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  // The collider keeps its default size, whose radius shows in the ball coming to rest with its
  // centre at 0.5. The body is dynamic unless a test changes it.
  GameObject& Ball(const std::string& name, vec3 at) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>();
    return o;
  }

  PhysicsWorld& physics() { return world.system<PhysicsWorld>(); }

  TestWorld world;
};

TEST_F(PhysicsWorldTest, DynamicBodiesCarryTheirTransformAndComeToRest) {
  GameObject& ball = Ball("Ball", {0, 3, 0});
  world.StepSeconds(0.5f);
  // With a pull of about 9.8, half a second drops the ball by some 1.2, from 3 to about 1.8, at a
  // speed near 4.9. The bounds leave room for the step size.
  EXPECT_LT(ball.transform().position().y, 2.0f);
  EXPECT_LT(ball.GetComponent<Rigidbody>()->velocity().y, -4);
  world.StepSeconds(3);
  // Rest is one radius above the ground's top at y = 0.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, CollidersFollowTheirTransformsAndRuntimeChanges) {
  GameObject& wall = Box("Wall", {0, 1, 5}, {4, 4, 1});
  auto distance = [&] {
    auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 20);
    // A miss becomes -1, which no real distance can equal, so one helper serves both the hit and
    // the miss checks.
    return hit ? hit->distance : -1.0f;
  };
  auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), wall.GetComponent<Collider>().get());
  EXPECT_NEAR(hit->distance, 4.5f, 2e-3f);

  // A collider is placed again by the next query, the first time it moves as every time after.
  wall.transform().SetPosition({0, 1, 8});
  EXPECT_NEAR(distance(), 7.5f, 2e-3f);
  // Lets a frame pass with the wall standing still, so the move after it starts from a state the
  // world has already taken in.
  world.StepFrames(1);
  EXPECT_NEAR(distance(), 7.5f, 2e-3f);
  wall.transform().SetPosition({0, 1, 9});
  EXPECT_NEAR(distance(), 8.5f, 2e-3f);

  // The wall is centred at z = 9, so a depth of 3 brings its face to 9 - 1.5 = 7.5.
  wall.GetComponent<BoxCollider>()->size = {4, 4, 3};
  EXPECT_NEAR(distance(), 7.5f, 2e-3f);
  wall.GetComponent<Collider>()->isTrigger = true;
  EXPECT_EQ(distance(), -1);
  // The wall is still there as a trigger; only the default trigger choice passes over it.
  EXPECT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 20, kDefaultQueryMask, TriggerQuery::Collide));
  wall.GetComponent<Collider>()->isTrigger = false;
  wall.SetLayer(kIgnoreRaycastLayer);
  EXPECT_EQ(distance(), -1);
  wall.SetLayer(0);

  // Switching the object off and disabling its collider are separate paths to the same result, so
  // each is tried and undone by itself.
  wall.SetActive(false);
  EXPECT_EQ(distance(), -1);
  wall.SetActive(true);
  wall.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(distance(), -1);
  wall.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_NEAR(distance(), 7.5f, 2e-3f);

  // No frame runs between the destruction and the query, so the collider has to be gone from the
  // answers at once.
  world.Destroy(wall);
  EXPECT_EQ(distance(), -1);
}

TEST_F(PhysicsWorldTest, AMoverCarriedByItsParentOrRelayeredIsSeenByTheNextQuery) {
  GameObject& cart = world.CreateObject("Cart");
  GameObject& crate = Box("Crate", {0, 1, 5}, {1, 1, 1});
  // The cart is at the origin here, so the crate's place relative to it is also its place in the
  // world, and its near face will be at 4.5 plus the cart's z.
  crate.transform().SetParent(&cart.transform());
  auto distance = [&] {
    auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 20);
    return hit ? hit->distance : -1.0f;
  };
  world.StepFrames(1);
  cart.transform().SetPosition({0, 0, 1});
  world.StepFrames(1);
  // Only the parent's transform is written, and no frame runs between the moves, so each query has
  // to find out that the child was carried along.
  for (float z : {3.0f, 2.0f, 6.0f}) {
    cart.transform().SetPosition({0, 0, z});
    EXPECT_NEAR(distance(), 4.5f + z, 2e-3f) << "carried to " << z;
  }
  crate.SetLayer(kIgnoreRaycastLayer);
  EXPECT_EQ(distance(), -1);
  crate.SetLayer(0);
  // The cart was left at z = 6, so the face is at 10.5. The layer must come back without
  // disturbing that position.
  EXPECT_NEAR(distance(), 10.5f, 2e-3f);
  // A layer set down the whole tree is seen by the next query, and in the frames after it.
  cart.SetLayerRecursively(kIgnoreRaycastLayer);
  EXPECT_EQ(distance(), -1);
  world.StepFrames(1);
  EXPECT_EQ(distance(), -1);
  cart.SetLayerRecursively(0);
  EXPECT_NEAR(distance(), 10.5f, 2e-3f);
  world.StepFrames(1);
  EXPECT_NEAR(distance(), 10.5f, 2e-3f);
  // The crate is carried and then destroyed with no query between, so a move is still outstanding
  // when it goes. Neither the next query nor the next frame may bring it back.
  cart.transform().SetPosition({0, 0, 0});
  world.Destroy(crate);
  EXPECT_EQ(distance(), -1);
  world.StepFrames(1);
  EXPECT_EQ(distance(), -1);
}

TEST_F(PhysicsWorldTest, HitsNameTheColliderItsBodyAndTheRoot) {
  GameObject& car = world.CreateObject("Car");
  car.transform().SetPosition({0, 1, 5});
  car.AddComponent<BoxCollider>();
  car.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& door = Box("Door", {1, 1, 4}, {1, 1, 1});
  // Parenting leaves the door where it is in the world; the later rays from the same origin rely
  // on that each time it is taken off and put back.
  door.transform().SetParent(&car.transform());

  auto hit = physics().Raycast({1, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), door.GetComponent<Collider>().get());
  EXPECT_EQ(hit->rigidbody.get(), car.GetComponent<Rigidbody>().get());
  // The hit's transform is that of the object holding the body, not of the door whose collider was
  // struck. For the collider's own transform, go through hit->collider.
  EXPECT_EQ(hit->transform.get(), &car.transform());
  EXPECT_EQ(hit->root.get(), &car.transform());

  // The body is the one the door hangs under now.
  auto bodyHit = [&] {
    auto h = physics().Raycast({1, 1, 0}, {0, 0, 1});
    // A miss would also give a null body, so this check keeps it from passing for a door without
    // one.
    EXPECT_TRUE(h && h->collider.get() == door.GetComponent<Collider>().get());
    return h ? h->rigidbody.get() : nullptr;
  };
  door.transform().SetParent(nullptr);
  EXPECT_EQ(bodyHit(), nullptr) << "taken off the car";
  door.transform().SetParent(&car.transform());
  EXPECT_EQ(bodyHit(), car.GetComponent<Rigidbody>().get()) << "put back";
  // Destroys the Rigidbody component alone; the car and its door remain, and the door's collider
  // must still be hit.
  world.Destroy(*car.GetComponent<Rigidbody>());
  world.StepFrames(1);
  EXPECT_EQ(bodyHit(), nullptr) << "the car's body is gone";
  car.AddComponent<Rigidbody>().isKinematic = true;
  EXPECT_EQ(bodyHit(), car.GetComponent<Rigidbody>().get()) << "a new body";
}

TEST_F(PhysicsWorldTest, KinematicBodiesFollowTheirTransform) {
  GameObject& platform = Box("Platform", {0, 1, 0}, {2, 0.2f, 2});
  Rigidbody& body = platform.AddComponent<Rigidbody>();
  body.isKinematic = true;
  for (int i = 1; i <= 30; ++i) {
    // The position is worked out from i instead of being added up, so rounding does not build up
    // over the 30 steps.
    platform.transform().SetPosition({0, 1 + i * 0.04f, 0});
    world.Step(0.02f);
  }
  // The velocity was never set: 0.04 up in each 0.02 second step makes 2 units a second, taken
  // from how the transform moved.
  EXPECT_NEAR(body.velocity().y, 2, 1e-3f);
  // The last centre is at 1 + 1.2 and the top is half the thickness above it, at 2.3.
  EXPECT_NEAR(physics().Raycast({0, 5, 0}, {0, -1, 0})->point.y, 1 + 30 * 0.04f + 0.1f, 2e-3f);
}

TEST_F(PhysicsWorldTest, TriggerAndCollisionHooksReachBothObjects) {
  // The gate spans y from 1.25 to 1.75. A ball of radius 0.5 enters with its centre at 2.25 and is
  // clear at 0.75, before it lands at 0.5, which is why the exit comes before the collision.
  GameObject& gate = Box("Gate", {0, 1.5f, 0}, {4, 0.5f, 4});
  gate.GetComponent<Collider>()->isTrigger = true;
  PhysicsProbe& gateProbe = gate.AddComponent<PhysicsProbe>();
  GameObject& ball = Ball("Ball", {0, 3, 0});
  PhysicsProbe& ballProbe = ball.AddComponent<PhysicsProbe>();

  world.StepSeconds(2);
  EXPECT_EQ(gateProbe.log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ballProbe.log, (std::vector<std::string>{"enter Gate", "exit Gate", "collide Ground"}));
  ASSERT_EQ(ballProbe.collisions.size(), 1u);
  // The normal points up, from the ground towards the ball that receives the hook.
  EXPECT_NEAR(ballProbe.collisions[0].contact.normal.y, 1, 1e-3f);
  // The ground has a collider but no Rigidbody, so the collision names no body.
  EXPECT_FALSE(ballProbe.collisions[0].rigidbody);
}

TEST_F(PhysicsWorldTest, ControllerMovesItsTransformReportsHitsAndTeleportsWithTheTransform) {
  GameObject& player = world.CreateObject("Player");
  player.transform().SetPosition({0, 0.1f, 0});
  CharacterController& controller = player.AddComponent<CharacterController>();
  controller.center = {0, 1, 0};
  PhysicsProbe& probe = player.AddComponent<PhysicsProbe>();
  GameObject& crate = Box("Crate", {0, 0.5f, 2}, {1, 1, 1});
  Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
  GameObject& volume = Box("Volume", {0, 1, -3}, {2, 2, 1});
  volume.GetComponent<Collider>()->isTrigger = true;

  controller.Move({0, -0.3f, 0});
  EXPECT_TRUE(controller.isGrounded());
  // The controller stops with its feet 0.08 above the ground instead of touching it, and still
  // counts as grounded.
  EXPECT_NEAR(player.transform().position().y, 0.08f, 5e-3f);
  // Drops the hits of the landing, so that what is searched below comes from the second move
  // alone.
  probe.hits.clear();
  controller.Move({0, -0.3f, 1});
  // The crate's face is at 2 - 0.5 = 1.5; taking off the radius of 0.5 and the same 0.08 gap
  // leaves 0.92.
  EXPECT_NEAR(player.transform().position().z, 1.5f - 0.5f - 0.08f, 5e-3f);
  // The move presses down as well as forward, so the ground may be among the hits. It has no body,
  // which makes the first hit with one the crate.
  auto side = std::find_if(probe.hits.begin(), probe.hits.end(), [&](auto& h) { return h.rigidbody; });
  ASSERT_NE(side, probe.hits.end());
  EXPECT_EQ(side->rigidbody.get(), &crateBody);
  EXPECT_EQ(side->collider->name(), "Crate");
  EXPECT_EQ(side->controller.get(), &controller);

  // Writing the transform teleports the controller past its own Move. Over two frames the volume
  // must be entered just once, and the controller must not pull the transform back to where it
  // was.
  player.transform().SetPosition({0, 0.1f, -3});
  world.StepFrames(2);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"enter Volume"}));
  EXPECT_NEAR(player.transform().position().z, -3, 1e-5f);
}

TEST_F(PhysicsWorldTest, WhatPhysicsPlacedAndAScriptThenMovesTwiceIsSeenWhereTheScriptLeftIt) {
  GameObject& player = world.CreateObject("Player");
  player.transform().SetPosition({0, 0.1f, 0});
  CharacterController& controller = player.AddComponent<CharacterController>();
  controller.center = {0, 1, 0};
  GameObject& ball = Ball("Ball", {0, 0.5f, 6});
  // Casts along x at height 0.5, so it tells who stands at a given z and not just whether
  // something does.
  auto across = [&](float z) {
    auto hit = physics().Raycast({-5, 0.5f, z}, {1, 0, 0}, 20);
    return hit ? hit->collider->name() : std::string("none");
  };
  world.StepFrames(1);
  // The second round repeats the moves after physics has placed both objects again, which shows
  // that the first round left nothing stale behind.
  for (int i = 0; i < 2; ++i) {
    // Move makes the controller write the transform itself, so the script's changes come right
    // after one made by physics.
    controller.Move({0, -0.3f, 0});
    player.transform().SetPosition({0, 0.1f, 3});
    // A second write before any query: the position seen must be this one, not z = 3 and not the 0
    // where Move left it.
    player.transform().SetPosition({0, 0.1f, -3});
    EXPECT_EQ(across(-3), "Player") << "round " << i;
    EXPECT_EQ(across(0), "none") << "round " << i;
    player.transform().SetPosition({0, 0.1f, 0});
    EXPECT_EQ(across(0), "Player") << "round " << i;

    // The step gives the simulation the chance to place the ball before the script moves it twice
    // in the same way.
    world.Step(0.02f);
    ball.transform().SetPosition({0, 0.5f, 3});
    ball.transform().SetPosition({0, 0.5f, 9});
    EXPECT_EQ(across(9), "Ball") << "round " << i;
    EXPECT_EQ(across(6), "none") << "round " << i;
    ball.transform().SetPosition({0, 0.5f, 6});
  }
}

TEST_F(PhysicsWorldTest, AControllerACrouchShrinksIsSeenShrunkByTheNextQuery) {
  GameObject& player = world.CreateObject("Player");
  player.transform().SetPosition({0, 0.1f, 0});
  CharacterController& controller = player.AddComponent<CharacterController>();
  controller.center = {0, 1, 0};
  player.transform().SetPosition({0, 0.08f, 0});
  world.StepFrames(1);
  auto hits = [&](float y) { return physics().Raycast({-5, y, 0}, {1, 0, 0}, 20).has_value(); };
  EXPECT_TRUE(hits(1.8f));
  // The feet are at 0.08, so the top falls from about 2.08 to 1.08 and the ray at 1.8 goes over
  // it. The centre has to be halved along with the height, or the feet would leave the ground.
  controller.height = 1;
  controller.center = {0, 0.5f, 0};
  EXPECT_FALSE(hits(1.8f));
  EXPECT_TRUE(hits(0.5f));
}

TEST_F(PhysicsWorldTest, IgnoringEveryColliderUnderARootLetsTheControllerPass) {
  GameObject& player = world.CreateObject("Player");
  player.transform().SetPosition({0, 0.1f, 0});
  CharacterController& controller = player.AddComponent<CharacterController>();
  controller.center = {0, 1, 0};
  GameObject& fence = world.CreateObject("Fence");
  GameObject& post = Box("Post", {0, 1, 2}, {4, 2, 0.2f});
  post.transform().SetParent(&fence.transform());
  // The fence has no collider of its own; passing its transform covers the post beneath it. The
  // post is parented before the call.
  physics().IgnoreCollision(controller, fence.transform());
  // The post spans z from 1.9 to 2.1 and is 4 wide, so the controller could not get to z = 4
  // without going through it. The ground is not ignored and still holds it up.
  controller.Move({0, -0.3f, 4});
  EXPECT_NEAR(player.transform().position().z, 4, 1e-4f);
}

// A sphere cast asked every frame from where a standing character asks it answers as a fresh cast does, whatever
// comes into, leaves or changes in the volume it sweeps, and however the ask itself changes.
TEST(RepeatedSphereCast, AnswersAsAFreshCastWhateverChangesInItsWay) {
  // A world of its own for each case, with the ground under the asker.
  struct Scene {
    Scene() {
      world.MakeCurrent();
      Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    }
    GameObject& Box(const std::string& name, vec3 at, vec3 size) {
      GameObject& o = world.CreateObject(name);
      o.transform().SetPosition(at);
      o.AddComponent<BoxCollider>().size = size;
      return o;
    }
    PhysicsWorld& physics() { return world.system<PhysicsWorld>(); }
    TestWorld world;
  };
  // With these values the sphere's top starts at 0.9 and reaches 2.9, while its underside clears
  // the ground by 0.1.
  struct Ask {
    vec3 origin{0, 0.5f, 0};
    float radius = 0.4f;
    float distance = 2;
    LayerMask mask = kDefaultQueryMask;
  };
  // Changes what stands over the asker, or how it asks, at the fifth frame.
  using Change = std::function<void(Scene&, GameObject& roof, Ask&)>;
  struct Case {
    const char* name;
    vec3 roofAt;
    Change change;
  };
  // A roof 0.5 thick at height 2.5 has its underside at 2.25, within the reach of 2.9. Moved aside
  // to z = 6 it is far out of the sweep.
  const vec3 over{0, 2.5f, 0}, aside{0, 2.5f, 6};
  // A roof centred at 4 has its underside at 3.75, out of reach until it grows to 2.5 thick (2.75)
  // or the distance becomes 4 (4.9). The one at z = 1.6 begins at z = 0.6, which a radius of 0.4
  // misses and 0.9 meets.
  const Case cases[] = {
      {"nothing", over, [](auto&, auto&, auto&) {}},
      {"a roof slid over it", aside, [&](auto&, auto& roof, auto&) { roof.transform().SetPosition(over); }},
      {"a roof slid away", over, [&](auto&, auto& roof, auto&) { roof.transform().SetPosition(aside); }},
      {"a roof made over it", aside, [&](auto& t, auto&, auto&) { t.Box("Made", over, {2, 0.5f, 2}); }},
      {"a roof destroyed", over, [](auto& t, auto& roof, auto&) { t.world.Destroy(roof); }},
      {"a roof switched off", over, [](auto&, auto& roof, auto&) { roof.SetActive(false); }},
      {"a roof made a trigger", over, [](auto&, auto& roof, auto&) { roof.template GetComponent<BoxCollider>()->isTrigger = true; }},
      {"a roof put where casts do not look", over, [](auto&, auto& roof, auto&) { roof.SetLayer(kIgnoreRaycastLayer); }},
      {"a roof grown down into reach", {0, 4, 0},
       [](auto&, auto& roof, auto&) { roof.template GetComponent<BoxCollider>()->size = vec3(2, 2.5f, 2); }},
      {"the ask reaching farther", {0, 4, 0}, [](auto&, auto&, auto& ask) { ask.distance = 4; }},
      {"the ask moved under the roof", aside, [&](auto&, auto&, auto& ask) { ask.origin = aside - vec3(0, 2, 0); }},
      {"the ask widened to a roof beside it", {0, 2.5f, 1.6f}, [](auto&, auto&, auto& ask) { ask.radius = 0.9f; }},
      {"the ask looking through its layer", over,
       [](auto&, auto&, auto& ask) { ask.mask = kDefaultQueryMask & ~LayerBit(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene t;
    GameObject& roof = t.Box("Roof", c.roofAt, {2, 0.5f, 2});
    Ask ask;
    // Made once for each case and kept over all its frames, since what it remembers from earlier
    // asks is what the change must not leave out of date.
    RepeatedSphereCast cast;
    for (int frame = 0; frame < 10; ++frame) {
      SCOPED_TRACE(frame);
      // Five unchanged frames come first, so the cast has an answer to reuse. The change falls
      // before both asks of the frame with no step between, so it must show in that very frame.
      if (frame == 5) c.change(t, roof, ask);
      // The plain cast keeps nothing between calls here and serves as the reference, with exactly
      // the same arguments.
      bool fresh = t.physics().SphereCast(ask.origin, ask.radius, {0, 1, 0}, ask.distance, ask.mask).has_value();
      EXPECT_EQ(cast.Hits(t.physics(), ask.origin, ask.radius, {0, 1, 0}, ask.distance, ask.mask), fresh);
      t.world.StepFrames(1);
    }
  }
}

}  // namespace
}  // namespace platform
