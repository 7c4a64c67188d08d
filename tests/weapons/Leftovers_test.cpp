// What explosions and deaths leave behind: the push-only blast of content, and objects removed after a delay,
// for everybody by the master client when they are networked.

#include <gtest/gtest.h>

#include "hud/match_room.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "weapons/Projectile.h"
#include "weapons/WaitForDestroy.h"
#include "weapons/sc_explosion.h"

namespace game::testing {
namespace {

using platform::vec3;

platform::Rigidbody& Body(platform::TestWorld& world, const char* name, vec3 at) {
  auto& object = world.CreateObject(name);
  object.transform().SetPosition(at);
  object.AddComponent<platform::BoxCollider>();
  auto& body = object.AddComponent<platform::Rigidbody>();
  body.useGravity = false;
  return body;
}

TEST(sc_explosion, PushesTheBodiesAroundItHardestNearItsCentreAndGoes) {
  platform::TestWorld world;
  world.MakeCurrent();
  auto& near = Body(world, "Near", {2, 0, 0});
  auto& far = Body(world, "Far", {7, 0, 0});
  auto& outside = Body(world, "Outside", {0, 0, 12});
  // A body with a second collider on a child, and its twin without one, on either side of the blast.
  auto& twin = Body(world, "Twin", {0, 0, 3});
  auto& cart = Body(world, "Cart", {0, 0, -3});
  auto& wheel = world.CreateObject("Wheel");
  wheel.transform().SetParent(&cart.transform(), false);
  wheel.AddComponent<platform::SphereCollider>();
  platform::Ref<platform::GameObject> blast = world.CreateObject("Blast");
  blast->AddComponent<sc_explosion>();
  world.StepFrames(1);
  EXPECT_EQ(near.velocity(), vec3(0)) << "not before 0.01 s";
  world.StepSeconds(0.1f);
  EXPECT_GT(near.velocity().x, far.velocity().x);
  EXPECT_GT(far.velocity().x, 0);
  EXPECT_EQ(outside.velocity(), vec3(0));
  EXPECT_GT(twin.velocity().z, 0);
  EXPECT_GT(-cart.velocity().z, twin.velocity().z) << "a collider's parent body takes its push too";
  EXPECT_FALSE(blast);
}

TEST(WaitForDestroy, OfflineTheObjectGoesAfterItsLifeTime) {
  platform::TestWorld world;
  world.MakeCurrent();
  platform::Ref<platform::GameObject> body = world.CreateObject("Dead Body");
  body->AddComponent<WaitForDestroy>().lifeTime = 1;
  world.StepSeconds(0.9f);
  EXPECT_TRUE(body);
  world.StepSeconds(0.15f);
  EXPECT_FALSE(body);
}

TEST(WaitForDestroy, InARoomTheMasterRemovesANetworkedObjectForEverybody) {
  MatchRoom room(protocol::mode::TDM);
  auto& alice = room.Join("alice", protocol::kTeam1Name, "tests/explosions/arena");  // the master
  auto& bob = room.Join("bob", protocol::kTeam2Name, "tests/explosions/arena");
  constexpr const char* kNetworked = "Weapons/HandGrenade";
  for (auto* w : {&alice, &bob}) {
    w->MakeCurrent();
    platform::net::Network::Of(*w).client().RegisterNetworkTemplate(kNetworked);
  }
  bob.MakeCurrent();
  platform::Ref<platform::GameObject> bobs = platform::net::Network::Of(bob).Instantiate(kNetworked, {0, 5, 0}, platform::kIdentity);
  ASSERT_TRUE(bobs);
  bobs->AddComponent<WaitForDestroy>().lifeTime = 0.2f;
  // The copy arrives on the master, which removes it a second after.
  ASSERT_TRUE(room.StepUntil([&] { return static_cast<bool>(alice.FindObjectOfType<Projectile>()); }));
  platform::Ref<platform::GameObject> alices = alice.FindObjectOfType<Projectile>()->gameObject();
  alices->AddComponent<WaitForDestroy>().lifeTime = 1;
  room.Step(36);
  EXPECT_TRUE(bobs) << "only the master removes it";
  EXPECT_TRUE(alices);
  room.Step(36);
  EXPECT_FALSE(alices);
  room.Settle();
  EXPECT_FALSE(bobs) << "the master's removal reached the owner";
}

}  // namespace
}  // namespace game::testing
