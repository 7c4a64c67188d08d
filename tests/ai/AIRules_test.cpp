// What the mode, the player's vehicle and broken content do to offline enemies.

#include "singleplayer/offline_map.h"
#include "hud/AmmoDisplay.h"
#include "platform/physics/shape_colliders.h"
#include "vehicles/VehicleBehaviour.h"

namespace game::testing {
namespace {

using platform::vec3;

// Checks how offline enemies choose and drop targets when the match mode, a vehicle or a missing
// clip changes the usual rules. Tests alter the settings or the enemy's fields, step frames, then
// read its state, target and agent. Drive and GetOut are a pair: both change the player's parent
// and the AmmoDisplay together, then step a frame so that enemies can react.
class EnemyRules : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    LoadMap();
  }
  // The car the player drives: the player sits under it and the display says so.
  platform::GameObject& Drive() {
    auto& car = world.CreateObject("Car");
    car.transform().SetPosition(Player().transform().position());
    car.AddComponent<platform::BoxCollider>().size = vec3(2, 1.5f, 4);
    car.AddComponent<VehicleBehaviour>();
    // Differs from the player's 100, so a blow to the car cannot be mistaken for one to the
    // player.
    car.AddComponent<SinglePlayerDamage>().hp = 300;
    Player().transform().SetParent(&car.transform());
    AmmoDisplay::instance->mode = AmmoDisplayMode::Vehicle;
    AmmoDisplay::instance->CurrentVehicle = car;
    world.StepFrames(1);
    return car;
  }
  void GetOut(platform::GameObject& car) {
    Player().transform().SetParent(nullptr);
    AmmoDisplay::instance->mode = AmmoDisplayMode::Player;
    AmmoDisplay::instance->CurrentVehicle = nullptr;
    car.transform().SetPosition(car.transform().position() + vec3(30, 0, 0));
    world.StepFrames(1);
  }
};

TEST_F(EnemyRules, TheModeDecidesWhoPatrolsAndHowFarTheyNotice) {
  struct Case {
    const char* mode;
    bool templatePatrols;
    bool patrols;
    int radius;
  };
  // SpTime and SpWave switch patrolling off even where the template has it on. The other modes
  // keep the template's choice, and the radius follows it: 15 for an enemy that patrols, 99999 for
  // one that stands.
  const Case cases[] = {
      {"SpTime", true, false, 99999},       {"SpWave", true, false, 99999},
      {"SpFind Object", true, true, 15},    {"SpKill a number of zombies", true, true, 15},
      {"SpFind Object", false, false, 99999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.templatePatrols ? " patrolling" : " standing"));
    settings->gameMode = c.mode;
    AI& walker = Enemy("Zombies/Walker", {-20, 0, -20});
    // Set before the first frame, in which the mode is applied over it.
    walker.patrol = c.templatePatrols;
    world.StepFrames(1);
    EXPECT_EQ(walker.patrol, c.patrols);
    EXPECT_EQ(walker.AggroRadius, c.radius);
    world.Destroy(walker.gameObject());
  }
  world.DestroyImmediate(settings->gameObject());
  AI& walker = Enemy("Zombies/Walker", {-20, 0, -20});
  // Starts as false, so a true afterwards can only come from the missing settings.
  walker.patrol = false;
  world.StepFrames(1);
  EXPECT_TRUE(walker.patrol) << "without match settings every enemy patrols";
}

TEST_F(EnemyRules, InTimeAndWaveMatchesEveryEnemyNoticesFromAfarAndCriesOnceWhenItComesNear) {
  settings->gameMode = "SpWave";
  AI& walker = Enemy("Zombies/Runner", {25, 0, -24});
  PlaceAt({-20, 0.1f, -20});  // 45 away with a clear line
  ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 0.5f));
  EXPECT_EQ(TimesPlayed(walker.aggroSound->name()), 0) << "no cry from afar";
  // The flag goes up with the cry, and the path left at that moment must be no more than 10.5
  // units.
  ASSERT_TRUE(StepUntil([&] { return walker.once; }, 30));
  EXPECT_LE(walker.agent->remainingDistance(), 10.5f);
  EXPECT_EQ(TimesPlayed(walker.aggroSound->name()), 1);
  world.StepSeconds(3);
  EXPECT_EQ(TimesPlayed(walker.aggroSound->name()), 1);
}

TEST_F(EnemyRules, APlayerWhoClimbsIntoAVehicleIsDroppedAndTheVehicleIsAttackedFromItsStoppingDistance) {
  AI& walker = Enemy("Zombies/Walker", {8, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 0.5f));
  auto& car = Drive();
  world.StepFrames(1);
  EXPECT_EQ(walker.state, AI::States::Idle);
  EXPECT_FALSE(walker.objectToAttack);
  world.StepSeconds(2);
  EXPECT_EQ(walker.state, AI::States::Idle) << "idle enemies do not notice a driver";

  // Damage gives the idle walker a target again, and that target is the car, not the player
  // sitting in it.
  walker.ApplyDamage(10);  // shot from the car
  EXPECT_EQ(walker.objectToAttack.get(), &car);
  // Stops at the first blow, so the car has lost exactly one walker.damage when its hp is compared
  // below.
  ASSERT_TRUE(StepUntil([&] { return car.GetComponent<SinglePlayerDamage>()->hp < 300; }, 15));
  EXPECT_FLOAT_EQ(walker.agent->stoppingDistance, 5);
  EXPECT_EQ(car.GetComponent<SinglePlayerDamage>()->hp, 300 - walker.damage) << "the car takes the blow";
  EXPECT_EQ(Health().hp, 100);
  AI& rifleman = Enemy("Humans/Rifleman", {-20, 0, -20});
  rifleman.ApplyDamage(10);
  world.StepFrames(3);
  // The distance kept from a vehicle depends on the enemy: 5 for the walker, 40 for the rifleman.
  EXPECT_FLOAT_EQ(rifleman.agent->stoppingDistance, 40);

  GetOut(car);
  // On foot the player can be noticed again, which would hide whether the car was dropped as a
  // target.
  PlaceAt({0, 0.1f, 22});  // far off behind the wall
  EXPECT_FALSE(walker.objectToAttack) << "the empty car is no longer a target";
  EXPECT_FALSE(rifleman.objectToAttack);
  EXPECT_EQ(walker.state, AI::States::Idle);
}

TEST_F(EnemyRules, AClipMissingFromTheTemplateIsLoggedAndTheEnemyWaits) {
  AI& walker = Enemy("Zombies/Runner", {-20, 0, -20});
  walker.clips.clear();
  walker.patrol = false;
  // Standing with a huge radius, the runner notices the player at once and so comes to need its
  // missing run clip.
  walker.AggroRadius = 99999;
  world.StepSeconds(1);
  // Measured from the end of the first second, so the limit of 2 units covers only the second one.
  vec3 at = walker.transform().position();
  world.StepSeconds(1);
  EXPECT_TRUE(world.log().Contains("Run"));
  EXPECT_EQ(walker.state, AI::States::Attack);
  EXPECT_LT(platform::math::Distance(walker.transform().position(), at), 2.0f);
}

}  // namespace
}  // namespace game::testing
