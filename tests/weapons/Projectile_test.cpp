// Grenades and rockets in flight, offline: they keep their nose along their flight, burst on their first
// contact or when their fuse runs out, and leave their trails in the world.

#include <gtest/gtest.h>

#include <string>

#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "weapons/ExplosionDamage.h"
#include "weapons/Projectile.h"

namespace game::testing {
namespace {

using platform::vec3;

// Each test launches a projectile into the loaded range and steps the world until it bursts, then
// looks at the blast and at the parts left behind. The tests hold platform::Ref handles, which
// turn false once their object is destroyed; that is how a burst is noticed. Handles to child
// objects must be taken before the burst, while the projectile can still be searched.
class Projectiles : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    ASSERT_TRUE(world.Load("tests/explosions/range"));
    world.StepFrames(1);
  }

  // Launched as a weapon launches it: its own copy, with the launch velocity.
  Projectile& Launch(const std::string& path, vec3 from, vec3 velocity) {
    auto tpl = world.resources().LoadContent<platform::Template>(path);
    // An ASSERT macro returns without a value, which a function returning a reference cannot do,
    // so a missing template ends the run here.
    if (!tpl) std::abort();
    // The nose starts along the launch velocity, so a later difference between the two comes from
    // the flight itself.
    auto& object = world.Instantiate(*tpl, from, platform::math::LookRotation(velocity));
    object.GetComponent<platform::Rigidbody>()->SetVelocity(velocity);
    auto& projectile = *object.GetComponent<Projectile>();
    projectile.isRemote = false;
    return projectile;
  }
  int Blasts() const { return static_cast<int>(world.FindObjectsOfType<ExplosionDamage>().size()); }
  // The first blast found, or an empty handle when there is none, so callers check the count
  // before using it.
  platform::Ref<ExplosionDamage> Blast() const {
    auto blasts = world.FindObjectsOfType<ExplosionDamage>();
    return blasts.empty() ? nullptr : blasts.front();
  }
  // Steps until the projectile is gone; the seconds that took.
  float FlightTime(const platform::Ref<Projectile>& projectile) {
    float start = world.time().time();
    for (int i = 0; i < 600 && projectile; ++i) world.StepFrames(1);
    return world.time().time() - start;
  }

  platform::TestWorld world;
};

TEST_F(Projectiles, ALauncherGrenadeBurstsAtItsFirstContactFacingOutOfTheSurface) {
  platform::Ref<Projectile> grenade = Launch("templates/weapons/LauncherGrenade", {40, 3, 0}, {0, 0, 20});
  platform::Ref<platform::GameObject> trail = grenade->transform().Find("Smoke Trail")->gameObject();
  // 5.75 / 20 is about 0.29 s, well short of the three-second time out, so a flight under half a
  // second can only have ended at the wall.
  EXPECT_LT(FlightTime(grenade), 0.5f) << "5.75 units to the wall at 20 units per second";
  ASSERT_EQ(Blasts(), 1);
  auto blast = Blast();
  EXPECT_NEAR(blast->transform().position().z, 5.75f, 0.4f) << "where it struck the wall, within a step of flight";
  EXPECT_NEAR(glm::distance(blast->transform().up(), vec3(0, 0, -1)), 0, 1e-3f) << "turned onto the wall's normal";
  EXPECT_FALSE(blast->isRemote) << "the thrower's blast";
  EXPECT_FALSE(blast->fromZombie);
  ASSERT_TRUE(trail) << "the trail stays in the world";
  EXPECT_EQ(trail->transform().parent(), nullptr);
  EXPECT_FALSE(trail->GetComponent<platform::ParticleSystem>()->isPlaying());
}

TEST_F(Projectiles, WithoutAContactALauncherGrenadeBurstsInTheAirAfterItsTimeOut) {
  platform::Ref<Projectile> grenade = Launch("templates/weapons/LauncherGrenade", {-40, 1, 0}, {0, 20, 0});
  EXPECT_NEAR(FlightTime(grenade), 3, 0.05f);
  ASSERT_EQ(Blasts(), 1);
  // Thrown straight up at 20 units per second, it is at about 1 + 60 - 44 = 17 units after three
  // seconds of ordinary gravity, past its highest point and clear of the ground.
  EXPECT_GT(Blast()->transform().position().y, 10) << "still on its way down";
  EXPECT_EQ(Blast()->transform().rotation(), platform::kIdentity) << "no contact, no turn";
}

TEST_F(Projectiles, AHandGrenadeBouncesOffWhatItMeetsUntilItsFuseRunsOut) {
  auto& network = platform::net::Network::Of(world);
  // The template has to be registered under this name before the network can instantiate it.
  network.client().RegisterNetworkTemplate("Weapons/HandGrenade");
  auto object = network.Instantiate("Weapons/HandGrenade", {40, 1.5f, 4}, platform::kIdentity);
  ASSERT_TRUE(object);
  object->GetComponent<platform::Rigidbody>()->SetVelocity({0, 2, 8});
  platform::Ref<Projectile> grenade = object->GetComponent<Projectile>();
  grenade->isRemote = false;
  // The wall is 1.75 units away at 8 units per second, so the grenade meets it after about 0.2 s.
  // The fuse is pinned between this moment, 2.4 s, and the next check at 2.55 s.
  world.StepSeconds(2.4f);
  ASSERT_TRUE(grenade) << "it met the wall and the ground";
  EXPECT_LT(grenade->transform().position().z, 5.75f) << "bounced back off the wall";
  EXPECT_EQ(Blasts(), 0);
  world.StepSeconds(0.15f);
  EXPECT_FALSE(grenade);
  EXPECT_EQ(Blasts(), 1);
}

TEST_F(Projectiles, AGrenadeKeepsItsNoseAlongItsFlight) {
  platform::Ref<Projectile> grenade = Launch("templates/weapons/LauncherGrenade", {-40, 1, 0}, {0, 10, 10});
  world.StepSeconds(0.5f);
  auto velocity = grenade->GetComponent<platform::Rigidbody>()->velocity();
  // Half a second of ordinary gravity takes about 4.9 off the upward 10, leaving some 5.1, so the
  // path has turned enough for the nose to be seen following it.
  EXPECT_LT(velocity.y, 10 - 4) << "gravity bends its path";
  EXPECT_NEAR(glm::distance(grenade->transform().forward(), platform::math::Normalize(velocity)), 0, 0.05f);
}

TEST_F(Projectiles, ARocketIsPushedAlongItsNoseEveryStepAndLeavesItsFlame) {
  platform::Ref<Projectile> rocket = Launch("tests/explosions/Rocket", {38, 2, -10}, {0, 0, 1});
  platform::Ref<platform::GameObject> flame = rocket->transform().Find("Flame")->gameObject();
  // Flame and warhead are both children of the rocket but end differently: the flame outlives it
  // and the warhead does not.
  platform::Ref<platform::GameObject> warhead = rocket->transform().Find("Warhead")->gameObject();
  rocket->transform().SetRotation(platform::math::Euler(0, 10, 0));  // its nose a little off its velocity
  world.StepFrames(3);
  auto body = rocket->GetComponent<platform::Rigidbody>();
  float speed = platform::math::Magnitude(body->velocity());
  EXPECT_GT(speed, 10) << "an impulse of 5 in each physics step";
  world.StepFrames(1);
  // One more frame must add speed, which a single push at launch would not do.
  EXPECT_GT(platform::math::Magnitude(body->velocity()), speed);
  EXPECT_NEAR(platform::math::EulerAngles(rocket->transform().rotation()).y, 10, 0.5f) << "not turned along its flight";
  // Only run to bring the rocket to its end; the time it returns is not needed.
  FlightTime(rocket);
  EXPECT_EQ(Blasts(), 1) << "it struck the wall";
  EXPECT_FALSE(warhead) << "removed with the rocket";
  ASSERT_TRUE(flame);
  EXPECT_FALSE(flame->GetComponent<platform::ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace game::testing
