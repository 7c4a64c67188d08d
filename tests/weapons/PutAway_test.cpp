// The weapons on an offline map, as a player handles them: a reload cut short by a put-away, and the
// knife's reach at different frame rates.

#include <string>

#include "platform/presentation.h"
#include "singleplayer/offline_map.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

using platform::vec3;

class OfflineWeapons : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    WithoutEnemies();
    LoadMatch("SpEmpire");
    Arm();
    inventory = &world.Find<WeaponManager>();
  }
  WeaponScript& Entry(int i) { return *inventory->allWeapons.at(i); }
  WeaponScript& InHand() { return Entry(inventory->index); }
  void Press(const char* key) {
    world.input().Tap(key);
    world.StepFrames(1);
  }
  // The trigger held for `seconds`, aimed over the walls.
  void Fire(float seconds) {
    AimAt(Player().transform().position() + vec3(0, 30, 20));
    world.input().SetMouseButton(0, true);
    world.StepSeconds(seconds);
    world.input().SetMouseButton(0, false);
    world.StepFrames(1);
  }

  WeaponManager* inventory = nullptr;
};

TEST_F(OfflineWeapons, AReloadCutShortByAPutAwayLeavesAGunThatFiresReloadsAndSwitches) {
  struct Case {
    const char* name;
    bool pressR;
  };
  for (const Case& c : {Case{"R pressed during the put-away", true}, Case{"the automatic reload falls due in it", false}}) {
    SCOPED_TRACE(c.name);
    WeaponScript& smg = Entry(3);
    ASSERT_EQ(&InHand(), &smg);
    if (c.pressR) {
      Fire(0.3f);
      Press("M");
      world.StepSeconds(0.2f);
      Press("R");
    } else {
      smg.machineGun.bulletsLeft = 1;
      Fire(0.1f);
      ASSERT_EQ(smg.machineGun.bulletsLeft, 0);
      world.StepSeconds(0.6f);
      Press("M");  // the reload falls due 1 s after the last round, within the half-second put-away
    }
    world.StepSeconds(1);
    ASSERT_EQ(&InHand(), &Entry(2)) << "the pistol is in hand";
    Press("M");
    world.StepSeconds(0.6f);
    ASSERT_EQ(&InHand(), &smg);
    EXPECT_FALSE(smg.isReload);

    Press("R");
    world.StepSeconds(smg.machineGun.reloadTime + 1.2f);
    EXPECT_EQ(smg.machineGun.bulletsLeft, smg.machineGun.bulletsPerClip) << "it reloads";
    Fire(0.3f);
    EXPECT_LT(smg.machineGun.bulletsLeft, smg.machineGun.bulletsPerClip) << "it fires";
    Press("M");
    world.StepSeconds(0.6f);
    EXPECT_EQ(&InHand(), &Entry(2)) << "it is put away";
    Press("M");
    world.StepSeconds(0.6f);
  }
}

TEST_F(OfflineWeapons, TheKnifeReachesTwoAndAHalfMetresAtAnyFrameRate) {
  // The long wall's face, struck straight on from the camera's height.
  constexpr float kWallFace = 9.75f;
  auto camera = platform::Camera::main(world);
  float eye = camera->transform().position().y - Player().transform().position().y;
  struct Case {
    float fps;
    float fromWall;  // the camera's distance
    bool strikes;
  };
  const Case cases[] = {{30, 2.6f, true}, {60, 2.6f, true}, {120, 2.6f, true}, {240, 2.6f, true},
                        {30, 3.6f, false}, {60, 3.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.fromWall) + " m");
    PlaceAt({0, 0.1f, kWallFace - c.fromWall});
    AimAt({0, eye, kWallFace});
    world.StepSeconds(1.5f);  // the last stab's gun is back
    size_t marks = world.FindObjectsOfType<platform::ParticleSystem>(true).size();
    world.input().Tap("F");
    for (int frame = 0; frame < static_cast<int>(c.fps); ++frame) world.Step(1 / c.fps);
    bool struck = world.FindObjectsOfType<platform::ParticleSystem>(true).size() > marks;
    EXPECT_EQ(struck, c.strikes);
  }
}

}  // namespace
}  // namespace game::testing
