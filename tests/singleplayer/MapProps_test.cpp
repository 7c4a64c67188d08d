// The props a player meets on the shipped offline maps: the quarry's ladder up to its terrace, the fuel drums
// that blow when shot, the lamp on the guns that carry one, and the runner that falls in its own look.

#include "ai/ZombieRagdollTexturizer.h"
#include "ai/randomTexture.h"
#include "player/FPScontroller.h"
#include "platform/presentation.h"
#include "singleplayer/offline_map.h"
#include "weapons/Flashlight.h"

namespace game::testing {
namespace {

using platform::vec3;

// Plays the quarry map through simulated keys and mouse, then reads back positions, sounds played
// and scene objects. SetUp loads the match anew for each test, and those that need a gun call Hold
// first so that a known one is in hand. A held key or button stays down until it is released, so
// frames are stepped between the two.
class MapProps : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    WithoutEnemies();
    LoadMatch("SpQuarry");
  }
  // Hands the player the knife, a grenade, a pistol and the named gun, that gun in hand.
  void Hold(const char* gun) {
    std::vector<Weapon> loadout;
    // The loadout follows the order of these names, not the catalogue's, and a name that
    // GameWeapons lacks is skipped without an error.
    for (const char* name : {"Knife", "Grenade", "Pistol", gun})
      for (const auto& w : GameResources::instance->GameWeapons)
        if (w.Name == name) loadout.push_back(w);
    settings->Loadout = loadout;
    // The map is already loaded here, so ReInit hands the new loadout to the weapon manager; the
    // second after it gives the change time to finish.
    world.Find<WeaponManager>().ReInit();
    world.StepSeconds(1);
  }
};

TEST_F(MapProps, ThePlayerClimbsTheQuarryLadderOntoTheTerrace) {
  PlaceAt({10, 0.1f, 18.4f});
  AimAt({10, 1.7f, 20});  // facing the ladder on the terrace's face at z = 20
  auto& motor = *Player().GetComponent<FPScontroller>();
  bool climbed = false;
  world.input().Hold("W");
  bool up = StepUntil(
      [&] {
        // Latched on each step, because onLadder is false again by the time the wait ends.
        climbed = climbed || motor.onLadder;
        return Player().transform().position().y > 2.4f && !motor.onLadder;
      },
      8);
  world.StepSeconds(0.3f);
  world.input().Release("W");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(climbed) << "the ladder took the player";
  ASSERT_TRUE(up) << "stuck at " << Player().transform().position().y << " " << Player().transform().position().z;
  EXPECT_TRUE(motor.grounded);
  EXPECT_NEAR(Player().transform().position().y, 2.5f, 0.15f) << "standing on the terrace";
  EXPECT_GT(Player().transform().position().z, 20.3f);
}

TEST_F(MapProps, AShotFuelDrumBlowsOnceLeavingAWreckItsBlastThrows) {
  Hold("SMG");
  const vec3 spot(-10, 0, -18);
  // This Ref turns false once its object is destroyed, which is how the test sees later that the
  // drum is gone.
  platform::Ref<platform::GameObject> drum;
  auto drums = world.FindGameObjectsWithTag("Explosive");
  for (const auto& o : drums)
    if (platform::math::Distance(o->transform().position(), spot) < 0.5f) drum = o;
  ASSERT_TRUE(drum) << "the drum by the crusher house";
  PlaceAt({-10, 0.1f, -24});
  AimAt(spot + vec3(0, 0.6f, 0));
  world.input().SetMouseButton(0, true);
  world.StepFrames(4);
  world.input().SetMouseButton(0, false);
  world.StepFrames(10);
  EXPECT_EQ(TimesPlayed("Explosion"), 1) << "it blows once, though the burst went on through where it stood";
  EXPECT_FALSE(drum) << "the drum is spent";
  // The list in drums was taken before the shot, so its size still counts the drum that blew.
  EXPECT_EQ(world.FindGameObjectsWithTag("Explosive").size(), drums.size() - 1) << "the other drum stands";
  auto wreck = world.Find("DrumWreck");
  ASSERT_TRUE(wreck) << "it leaves its wreck";
  EXPECT_GT(platform::math::Distance(wreck->transform().position(), spot), 0.3f) << "and the blast throws the wreck";
  EXPECT_EQ(Health().hp, 100) << "the blast only pushes";

  world.StepSeconds(3);  // the wreck comes to rest
  AimAt(wreck->transform().position() + vec3(0, 0.2f, 0));
  world.input().SetMouseButton(0, true);
  world.StepFrames(20);
  world.input().SetMouseButton(0, false);
  world.StepFrames(10);
  EXPECT_EQ(TimesPlayed("Explosion"), 1) << "a shot wreck does not blow again";
}

TEST_F(MapProps, TheLampOnTheCarbineSwitchesOnAndOffWithG) {
  Hold("Carbine");
  platform::Ref<Flashlight> lamp;
  // Other lamps may be in the scene, so the one that is active and enabled is taken.
  for (const auto& f : world.FindObjectsOfType<Flashlight>())
    if (f->isActiveAndEnabled()) lamp = f;
  ASSERT_TRUE(lamp) << "the carbine in hand carries a lamp";
  EXPECT_FALSE(lamp->flashLight->enabled()) << "off until switched";
  world.input().Tap("G");
  // Two frames cover the press and the release, so the next tap counts as a new press.
  world.StepFrames(2);
  EXPECT_TRUE(lamp->flashLight->enabled());
  EXPECT_EQ(TimesPlayed("FlashlightSwitch"), 1);
  world.input().Tap("G");
  world.StepFrames(2);
  EXPECT_FALSE(lamp->flashLight->enabled());
}

TEST_F(MapProps, ARunnerFallsInTheLookItRanIn) {
  Hold("SMG");
  AI& runner = Enemy("Zombies/Runner", {0, 0, 6});
  runner.AggroRadius = 0;
  // The test adds the runner to the spawner's list of living enemies itself.
  Spawner().aiAlive.push_back(runner.gameObject());
  world.StepFrames(2);
  // Noted while the runner lives, since its object is gone by the time the ragdoll is compared
  // with it.
  auto living = runner.GetComponent<randomTexture>()->bodyMesh->material.mainTexture;
  platform::Ref<AI> alive = runner;
  world.input().SetMouseButton(0, true);
  StepUntil(
      [&] {
        // Aims again on each step in case the runner has moved. The Ref turns false when the
        // runner is destroyed, which guards the aim and ends the wait.
        if (alive) AimAt(alive->transform().position() + vec3(0, 1.2f, 0));
        return !alive;
      },
      5);
  world.input().SetMouseButton(0, false);
  world.StepFrames(2);
  auto ragdolls = world.FindObjectsOfType<ZombieRagdollTexturizer>();
  ASSERT_EQ(ragdolls.size(), 1u) << "the runner's ragdoll keeps its own look";
  EXPECT_EQ(ragdolls[0]->bodyMesh->material.mainTexture, living);
}

}  // namespace
}  // namespace game::testing
