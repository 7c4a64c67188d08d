// Bullets in a headless offline range: the swept flight, impact effects by tag, barriers, shields, bodies
// pushed, and the damage and money of offline enemies and of the offline player.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "player/SpawnProtection.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/fire.h"

namespace game::testing {
namespace {

using platform::vec3;

// Impacts compares root objects with these names. An effect under a new name stays unreported
// until it is added here.
const std::vector<std::string> kImpacts = {"Metal", "Concrete", "Wood", "Flesh"};

// GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is reported with
// EXPECT and the test still runs on.
struct Range {
  platform::TestWorld world;
  Range() { EXPECT_TRUE(world.Load("tests/bullets/range")); }

  // Fires and lets the bullet fly until it has struck (or flown for a second).
  platform::Ref<Bullet> Hit(vec3 from, Shot shot = Shot::Own()) {
    // The reference empties when the bullet is destroyed, so a false result means that it struck
    // something within the 60 frames.
    auto bullet = Fire(world, from, shot);
    for (int i = 0; i < 60 && bullet; ++i) world.StepFrames(1);
    return bullet;
  }
  std::vector<std::string> Impacts() {
    std::vector<std::string> shown;
    for (auto* object : world.RootObjects())
      if (std::find(kImpacts.begin(), kImpacts.end(), object->name()) != kImpacts.end()) shown.push_back(object->name());
    return shown;
  }
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& v : world.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
    return names;
  }
  // Looks the enemy up anew on each call and needs it to exist. Once the zombie may have been
  // killed, a test has to use a Ref taken beforehand.
  AI& zombie() { return *world.Find("Zombie")->GetComponent<AI>(); }
  SinglePlayerGameManager& match() { return world.Find<SinglePlayerGameManager>(); }
  SinglePlayerDamage& soldier() { return world.Find<SinglePlayerDamage>(); }
};

// The lanes lie 10 apart on x, so each shot meets its own target. The zombie has two heights, 1
// for the body and 1.85 for the head.
constexpr vec3 kThinWallLane{0, 1, 0};
constexpr vec3 kBrickLane{10, 1, 0};
constexpr vec3 kShieldLane{20, 1, 0};
constexpr vec3 kBarrierLane{30, 1, 0};
constexpr vec3 kZombieBody{40, 1, 0};
constexpr vec3 kZombieHead{40, 1.85f, 0};
constexpr vec3 kSoldierLane{50, 1, 0};
constexpr vec3 kCrateLane{60, 1, 0};

TEST(Bullet, AThinWallCrossedWithinOneFrameIsStillHit) {
  Range r;
  auto bullet = Fire(r.world, kThinWallLane);
  // At a speed of 500 one frame covers about 8.3 units, so the bullet starts before the wall and
  // ends behind it. Testing the end position alone would miss the wall; the whole way has to be
  // swept.
  float travel = static_cast<float>(bullet->speed) / 60;
  ASSERT_GT(travel, 5.1f) << "one frame carries the bullet from its muzzle past the 0.05 thick wall at z = 5";
  r.world.StepFrames(1);
  EXPECT_FALSE(bullet) << "it stops at its first hit and is gone by the end of the frame";
  auto impact = r.world.Find("Metal");
  ASSERT_TRUE(impact);
  // The wall is centred at z = 5 and 0.05 thick, so its near face lies at 5 - 0.025 = 4.975.
  EXPECT_NEAR(impact->transform().position().z, 4.975f, 1e-3f);
  EXPECT_NEAR(impact->transform().up().z, -1, 1e-4f) << "the effect stands on the wall's face";
}

TEST(Bullet, ShowsTheImpactEffectNamedAfterTheStruckTag) {
  struct Case {
    const char* name;
    vec3 lane;
    bool impactHoles;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"a surface tagged Metal shows the Metal effect", kThinWallLane, true, {"Metal"}},
      {"a body pushed shows its own tag's effect", kCrateLane, true, {"Wood"}},
      {"a tag without an effect of its name shows nothing", kBrickLane, true, {}},
      {"a bullet without impact holes shows nothing", kThinWallLane, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new range, because an effect left over from the last case would still be
    // among the root objects.
    Range r;
    EXPECT_FALSE(r.Hit(c.lane, c.impactHoles ? Shot::Own() : Shot::Own().WithoutHoles()));
    EXPECT_EQ(r.Impacts(), c.shown);
  }
}

TEST(Bullet, AShieldStopsItQuietlyWhileABaseBarrierFlashesAndSounds) {
  Range r;
  r.Hit(kShieldLane);
  EXPECT_TRUE(r.Played().empty());
  // An alpha of 0 shows that the shield did not light up, although it carries the same component
  // as the barrier.
  EXPECT_EQ(r.world.Find("Riot Shield")->GetComponent<SpawnProtection>()->current.a, 0);

  r.Hit(kBarrierLane);
  // the barrier's own hit sound over the impact of the concrete it is tagged as
  EXPECT_EQ(r.Played(), (std::vector<std::string>{"Concrete", "VehicleHit"}));
  auto& barrier = *r.world.Find("Base Barrier")->GetComponent<SpawnProtection>();
  EXPECT_EQ(barrier.current, barrier.ProtectionColor);
}

// The shot is a replay, which does no damage to enemies, yet it must push the crate: 10 / 2 gives
// a speed of 5 along z. A frame is stepped before the speed is read.
TEST(Bullet, PushesAStruckBodyOnEveryCopyOfTheShot) {
  Range r;
  r.Hit(kCrateLane, Shot::Replay());
  r.world.StepFrames(1);
  auto crate = r.world.Find("Crate")->GetComponent<platform::Rigidbody>();
  EXPECT_NEAR(crate->velocity().z, 10.0f / 2, 0.1f) << "an impulse of 10 along the flight on a body of 2";
}

TEST(Bullet, AnOfflineEnemyPaysHitsDirectlyAndItsKillOnceThroughTheWallet) {
  Range r;
  r.world.MakeCurrent();
  // The spawner's list is filled by hand with the one zombie, so that its removal at the kill can
  // be seen. Instance() needs this world to be current.
  AiSpawner::Instance()->aiAlive = {r.world.Find("Zombie")};
  for (int hit = 1; hit <= 3; ++hit) {
    SCOPED_TRACE(hit);
    r.Hit(kZombieBody);
    EXPECT_EQ(r.zombie().health, 100 - 25 * hit);
    EXPECT_EQ(r.match().upgradePoints(), 2500 + 25 * hit) << "a hit that does not kill pays its damage";
  }
  EXPECT_EQ(AiSpawner::Instance()->aiAlive.size(), 1u);
  // Taken while the zombie is alive: the fourth hit destroys it, and zombie() would then have
  // nothing to return.
  platform::Ref<AI> zombie = r.zombie();
  r.Hit(kZombieBody);
  EXPECT_FALSE(zombie) << "the killed enemy is gone by the end of the frame";
  EXPECT_EQ(r.match().upgradePoints(), 2575 + 100) << "the kill reward";
  EXPECT_FALSE(r.match().headshot);
  EXPECT_TRUE(AiSpawner::Instance()->aiAlive.empty());
  EXPECT_EQ(r.soldier().fadeValueC, 2) << "the player's hit marker";
  r.Hit(kZombieBody);
  EXPECT_EQ(r.match().upgradePoints(), 2675) << "a dead enemy pays nothing more";
}

// The first headshot takes 60 and pays 60; the second finishes the remaining 40 and pays 130
// instead of the usual 100. Unlike the room's HUD, the offline match keeps its headshot flag set
// after paying.
TEST(Bullet, AKillingHeadshotOnAnEnemyPaysTheHeadshotReward) {
  Range r;
  r.Hit(kZombieHead);
  EXPECT_EQ(r.zombie().health, 40);
  r.Hit(kZombieHead);
  EXPECT_EQ(r.match().upgradePoints(), 2500 + 60 + 130);
  EXPECT_TRUE(r.match().headshot);
}

TEST(Bullet, PelletsArrivingInTheFrameOfAKillPayItOnce) {
  Range r;
  r.zombie().health = 25;
  // All three bullets arrive in the same frame, with 25 health left. The first one kills, and the
  // other two strike an enemy that is already dead but may not be removed yet. Without a check for
  // that, the reward would be paid up to three times.
  Fire(r.world, kZombieBody, Shot::Own());
  Fire(r.world, kZombieBody, Shot::Own());
  Fire(r.world, kZombieBody, Shot::Own());
  r.world.StepFrames(3);
  EXPECT_EQ(r.match().upgradePoints(), 2500 + 100);
}

// The replay leaves the "Flesh" effect, while health, money and hit marker all keep their starting
// values.
TEST(Bullet, ACopyOfAShotShowsTheImpactButHarmsNoEnemy) {
  Range r;
  r.Hit(kZombieBody, Shot::Replay());
  EXPECT_EQ(r.Impacts(), std::vector<std::string>{"Flesh"});
  EXPECT_EQ(r.zombie().health, 100);
  EXPECT_EQ(r.match().upgradePoints(), 2500);
  EXPECT_EQ(r.soldier().fadeValueC, 0);
}

TEST(Bullet, AnEnemysBulletHurtsTheOfflinePlayerByItsDamage) {
  Range r;
  r.Hit(kSoldierLane, Shot::FromAi());
  EXPECT_EQ(r.soldier().hp, 90);
}

TEST(Bullet, ABulletThatStrikesNothingIsGoneAfterItsLife) {
  Range r;
  auto bullet = Fire(r.world, {100, 1, 0});
  // The life ends between 2.9 s and 3.1 s. After 2.9 s the bullet should be near 1450, and the
  // tolerance of 10 allows for one frame's travel of about 8.3.
  r.world.StepSeconds(2.9f);
  ASSERT_TRUE(bullet);
  EXPECT_NEAR(bullet->transform().position().z, 500 * 2.9f, 10);
  r.world.StepSeconds(0.2f);
  EXPECT_FALSE(bullet);
}

}  // namespace
}  // namespace game::testing
