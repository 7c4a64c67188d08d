// One weapon in the player's hands: fire rate, magazine and reserve, pellets,
// spread, aim and recoil, as the player drives them.

#include <cmath>

#include "core/Settings.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/physics/shape_colliders.h"
#include "weapons/Projectile.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

namespace math = platform::math;

// An interval of 0.05 s means 20 shots a second. At 20 frames a second that is one shot a frame,
// and at 10 frames a second two shots have to leave in the same frame for the rate to hold. After
// the release no shots may follow to catch up.
TEST_F(WeaponsOnTestMap, AutomaticFireKeepsTheRateAtAnyFrameRateWithoutABacklog) {
  struct Case {
    float fps;
    int perFrame;
  };
  Arm({"Pistol", "SMG"});
  MachineGun& smg = InHand().machineGun;
  smg.fireRate = 0.05f;
  for (Case c : {Case{20, 1}, Case{10, 2}}) {
    SCOPED_TRACE(c.fps);
    // Enough rounds that neither the count nor the rate is disturbed by an empty magazine or a
    // reload.
    smg.bulletsPerClip = smg.bulletsLeft = 1000;
    float frame = 1 / c.fps;
    world.input().SetMouseButton(0, true);
    world.Step(frame);  // the trigger is read; the next frame fires
    int start = smg.bulletsLeft;
    world.Step(frame);
    EXPECT_EQ(start - smg.bulletsLeft, c.perFrame) << "the first shot leaves at once";
    // Starts at 1 because the first firing frame has already run, so the frames add up to one
    // second.
    for (int i = 1; i < c.fps; ++i) world.Step(frame);
    // The margin is one frame's worth of shots, since the second may end just before or after a
    // frame that fires.
    EXPECT_NEAR(start - smg.bulletsLeft, 20, c.perFrame) << "one second of fire";
    world.input().SetMouseButton(0, false);
    world.Step(frame);
    // Counted one frame after the release, when the gun has had time to read it.
    int released = smg.bulletsLeft;
    world.StepSeconds(1, frame);
    EXPECT_EQ(smg.bulletsLeft, released);
  }
}

TEST_F(WeaponsOnTestMap, ReloadMovesWhatTheReserveHoldsAndIsRefusedFullOrWithoutReserve) {
  struct Case {
    const char* name;
    int loaded, reserve;
    bool reloads;
    int loadedAfter, reserveAfter;
  };
  // A magazine of 40 with 35 loaded needs 5. A reserve of 3 gives 38 and 0, and a reserve of 15
  // gives 40 and 10.
  const Case cases[] = {
      {"short reserve", 35, 3, true, 38, 0},
      {"ample reserve", 35, 15, true, 40, 10},
      {"full magazine", 40, 15, false, 40, 15},
      {"no reserve", 35, 0, false, 35, 0},
  };
  Arm({"Pistol", "SMG"});
  WeaponScript& gun = InHand();
  gun.machineGun.bulletsPerClip = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gun.machineGun.bulletsLeft = c.loaded;
    gun.machineGun.clips = c.reserve;
    Press("R");
    EXPECT_EQ(gun.isReload, c.reloads);
    // Stops 0.1 s before the end, and the next step goes 0.1 s past it. Rounds must move at the
    // end of the reload, not at its start.
    world.StepSeconds(gun.machineGun.reloadTime - 0.1f);
    EXPECT_EQ(gun.machineGun.bulletsLeft, c.loaded) << "nothing moves before the reload ends";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(gun.isReload);
    EXPECT_EQ(gun.machineGun.bulletsLeft, c.loadedAfter);
    EXPECT_EQ(gun.machineGun.clips, c.reserveAfter);
  }
}

TEST_F(WeaponsOnTestMap, AShotgunReloadsFromItsOwnReserveOnly) {
  Arm({"Pistol", "Shotgun"});
  WeaponScript& shotgun = InHand();
  shotgun.ShotGun.bulletsLeft = 3;
  shotgun.ShotGun.clips = 0;
  // The machine gun reserve on the same weapon is filled on purpose. A reload that looked at it
  // would start here with no shells to load.
  shotgun.machineGun.clips = 15;
  Press("R");
  EXPECT_FALSE(shotgun.isReload);
  shotgun.ShotGun.clips = 10;
  world.StepFrames(1);
  Press("R");
  EXPECT_TRUE(shotgun.isReload);
  world.StepSeconds(shotgun.ShotGun.reloadTime + 0.1f);
  EXPECT_EQ(shotgun.ShotGun.bulletsLeft, shotgun.ShotGun.bulletsPerClip);
  // Only the missing shells leave the reserve. With a magazine of 8, for example, 5 would be
  // loaded and 5 would remain.
  EXPECT_EQ(shotgun.ShotGun.clips, 10 - (shotgun.ShotGun.bulletsPerClip - 3));
}

TEST_F(WeaponsOnTestMap, TheLastBulletStartsAReloadASecondLaterOnlyWithReserveLeft) {
  Arm({"Pistol", "SMG"});
  WeaponScript& gun = InHand();
  for (int reserve : {30, 0}) {
    SCOPED_TRACE(reserve);
    gun.machineGun.bulletsLeft = 2;
    gun.machineGun.clips = reserve;
    world.input().SetMouseButton(0, true);
    // Holds the trigger long enough for both rounds, and its release keeps the refilled gun from
    // firing again later.
    world.StepSeconds(0.5f);
    world.input().SetMouseButton(0, false);
    EXPECT_EQ(gun.machineGun.bulletsLeft, 0);
    // The flag stands for a reload still to come, so an empty gun without a reserve does not set
    // it.
    EXPECT_EQ(gun.noBullets, reserve > 0);
    // This sample is 0.9 s after the trigger was pulled and the next 1.1 s, which brackets the
    // one-second delay after the last shot.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(gun.isReload);
    world.StepSeconds(0.2f);
    EXPECT_EQ(gun.isReload, reserve > 0);
    world.StepSeconds(gun.machineGun.reloadTime);
    // With nothing in reserve this gives zero, so the same line covers the gun that stays empty.
    EXPECT_EQ(gun.machineGun.bulletsLeft, std::min(reserve, gun.machineGun.bulletsPerClip));
    EXPECT_FALSE(gun.noBullets);
  }
}

TEST_F(WeaponsOnTestMap, AShotgunShotReleasesItsPelletsForOneShell) {
  Arm({"Pistol", "Shotgun"});
  WeaponScript& shotgun = InHand();
  for (int pellets : {5, 1}) {
    SCOPED_TRACE(pellets);
    shotgun.ShotGun.fractions = pellets;
    shotgun.ShotGun.bulletsLeft = 8;
    int before = Bullets();
    world.input().SetMouseButton(0, true);
    // The first frame reads the trigger and the second fires.
    world.StepFrames(2);
    world.input().SetMouseButton(0, false);
    // The number of bullets follows fractions, while the magazine loses one shell whether five
    // pellets leave or one.
    EXPECT_EQ(Bullets() - before, pellets);
    EXPECT_EQ(shotgun.ShotGun.bulletsLeft, 7);
    // Waits out the shotgun's own interval, so the shot of the second pass is not refused.
    world.StepSeconds(shotgun.ShotGun.fireRate);
  }
}

TEST_F(WeaponsOnTestMap, TheLauncherPausesBetweenGrenadesWhateverItsMachineGunRate) {
  Arm({"Pistol", "GrenadeLauncher"});
  WeaponScript& launcher = InHand();
  GrenadeLauncher& gl = launcher.grenadeLauncher;
  // At this rate the weapon could fire on every frame, so the pauses measured below must come from
  // the launcher's own times.
  launcher.machineGun.fireRate = 0.01f;
  gl.ammoCount = 3;
  // Counted by their launch sounds: launched grenades burst where they land.
  auto launched = [&] {
    int sounds = 0;
    for (const auto& voice : world.system<platform::AudioSystem>().played()) sounds += voice.clipName == "LauncherFire";
    return sounds;
  };
  // The button stays down until the end, so each later launch comes from the held trigger once the
  // pause is over.
  world.input().SetMouseButton(0, true);
  world.StepFrames(2);
  EXPECT_EQ(launched(), 1);
  auto flying = world.FindObjectsOfType<Projectile>();
  EXPECT_FALSE(flying.empty() || flying[0]->isRemote);
  EXPECT_EQ(gl.ammoCount, 2);
  EXPECT_TRUE(launcher.isReload) << "the pause after a launch";
  // The pause is waitBeforeReload plus reloadTime. The count is taken 0.1 s before its end and
  // again 0.1 s after.
  world.StepSeconds(gl.waitBeforeReload + gl.reloadTime - 0.1f);
  EXPECT_EQ(launched(), 1);
  world.StepSeconds(0.2f);
  EXPECT_EQ(launched(), 2);
  world.StepSeconds(gl.waitBeforeReload + gl.reloadTime + 0.1f);
  EXPECT_EQ(launched(), 3);
  EXPECT_EQ(gl.ammoCount, 0);
  EXPECT_FALSE(launcher.isReload) << "no pause after the last grenade";
  // The trigger is still held here, so an empty launcher must stay silent.
  world.StepSeconds(1);
  EXPECT_EQ(launched(), 3);
  world.input().SetMouseButton(0, false);
}

// The largest of a bullet's turns about each axis away from the gun's own heading, in degrees.
float Spread(const platform::Transform& bullet, const platform::Transform& gun) {
  // Multiplying by the inverse of the gun's rotation leaves only the turn that was added to the
  // bullet.
  platform::vec3 e = math::EulerAngles(bullet.rotation() * math::Inverse(gun.rotation()));
  float largest = 0;
  // Euler angles can come out as 359 for a turn of one degree the other way. DeltaAngle brings
  // that to -1, and the absolute value makes it count as 1.
  for (float a : {e.x, e.y, e.z}) largest = std::max(largest, std::abs(math::DeltaAngle(0, a)));
  return largest;
}

TEST_F(WeaponsOnTestMap, BulletsSpreadUpToTheUnaimedAngleAndFlyStraightWhenAimed) {
  Arm({"Pistol", "SMG"});
  WeaponScript& gun = InHand();
  gun.machineGun.NoAimErrorAngle = 3;
  gun.machineGun.AimErrorAngle = 0;
  gun.Recoil = false;  // the kick would turn the gun between shots
  struct Case {
    bool aimed;
    float atMost;
  };
  for (Case c : {Case{false, 3}, Case{true, 0.01f}}) {
    SCOPED_TRACE(c.aimed);
    if (c.aimed) Click(1);
    ASSERT_EQ(gun.aimed, c.aimed);
    // Clears away bullets from before, so the unaimed ones are not measured against the aimed
    // limit.
    for (const auto& b : world.FindObjectsOfType<Bullet>()) world.Destroy(b->gameObject());
    gun.machineGun.bulletsLeft = 40;
    world.input().SetMouseButton(0, true);
    world.StepSeconds(1);
    world.input().SetMouseButton(0, false);
    auto bullets = world.FindObjectsOfType<Bullet>();
    // Without enough bullets the widest angle would say little, and with none the limit would hold
    // trivially.
    ASSERT_GT(bullets.size(), 5u);
    float widest = 0;
    for (const auto& b : bullets) {
      EXPECT_TRUE(b->doDamage);
      EXPECT_EQ(b->shooter.get(), &motor->gameObject());
      widest = std::max(widest, Spread(b->transform(), gun.transform()));
    }
    // The small addition covers rounding in the rotation arithmetic.
    EXPECT_LE(widest, c.atMost + 1e-3f);
    if (!c.aimed) {
      EXPECT_GT(widest, 1) << "an unaimed burst does spread";
    }
  }
}

TEST_F(WeaponsOnTestMap, AimNarrowsTheViewAndHalvesTheLookSpeedButNotWhileReloadingOrRunning) {
  Arm({"Pistol", "SMG"});
  WeaponScript& gun = InHand();
  auto& settings = *Settings::instance.get();
  world.StepSeconds(1);
  EXPECT_NEAR(camera().fieldOfView, WeaponScript::kDefaultFov, 0.5f);
  EXPECT_FLOAT_EQ(settings.Sensitivity, 2);

  Click(1);
  EXPECT_TRUE(gun.aimed);
  // The view moves to the aimed angle over time, so it gets a second to settle before it is
  // compared.
  world.StepSeconds(1);
  EXPECT_NEAR(camera().fieldOfView, gun.Aim.toFov, 0.5f);
  EXPECT_FLOAT_EQ(settings.Sensitivity, 1);
  EXPECT_FLOAT_EQ(gun.errorAngle, gun.machineGun.AimErrorAngle);

  gun.machineGun.bulletsLeft = 10;
  Press("R");
  EXPECT_FALSE(gun.aimed) << "a reload ends the aim";
  // This click must be dropped, not kept for later: the wider view and full look speed checked
  // after the reload would fail if the aim came back by itself.
  Click(1);
  world.StepFrames(2);
  EXPECT_FALSE(gun.aimed) << "no aim during a reload";
  EXPECT_FALSE(gun.canAim);
  world.StepSeconds(gun.machineGun.reloadTime);
  EXPECT_TRUE(gun.canAim);
  world.StepSeconds(1);
  EXPECT_NEAR(camera().fieldOfView, WeaponScript::kDefaultFov, 0.5f);
  EXPECT_FLOAT_EQ(settings.Sensitivity, 2);

  Click(1);
  EXPECT_TRUE(gun.aimed);
  // Running begins while the gun is aimed, so this covers the aim being ended as well as the later
  // click being refused.
  world.input().Hold("LeftShift");
  world.input().Hold("W");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(motor->Running);
  EXPECT_FALSE(gun.aimed);
  Click(1);
  world.StepFrames(2);
  EXPECT_FALSE(gun.aimed) << "no aim while running";
  world.input().Release("LeftShift");
  world.input().Release("W");
}

TEST_F(WeaponsOnTestMap, AKnifeNeverAims) {
  Arm({"Pistol", "SMG"});
  WeaponScript& knife = Entry(WeaponManager::kKnife);
  knife.gameObject().SetActive(true);
  world.StepFrames(1);
  EXPECT_FALSE(knife.canAim);
  EXPECT_TRUE(knife.canFire);
  // Selecting a weapon is a second way for its aim to be switched on, so it is checked after the
  // ordinary activation.
  knife.selectWeapon();
  EXPECT_FALSE(knife.canAim);
}

TEST_F(WeaponsOnTestMap, EachShotKicksTheLookUpAndShakesTheCameraBack) {
  Arm({"Pistol", "SMG"});
  WeaponScript& gun = InHand();
  ASSERT_TRUE(gun.Recoil);
  FPSMouseLook& look = pitchLook();
  float before = look.rotationY;
  // Five rounds fix the total kick: the second of held fire empties them, and the look has to rise
  // by exactly five times recoilPower.
  gun.machineGun.bulletsLeft = 5;
  world.input().SetMouseButton(0, true);
  world.StepSeconds(1);
  world.input().SetMouseButton(0, false);
  EXPECT_NEAR(look.rotationY - before, 5 * gun.CameraRecoil.recoilPower, 1e-4f);
  EXPECT_GT(pitchLook().transform().forward().y, 0) << "the view rose";
  world.StepSeconds(2);
  // Two movements are told apart here. The kick in rotationY stays with the player's look, while
  // the camera's own shake has to die away to its default rotation.
  EXPECT_NEAR(math::Angle(camera().transform().localRotation(), gun.camDefaultRotation), 0, 0.1f);
}

TEST_F(WeaponsOnTestMap, ARefillRestoresWhatEachKindStartedWith) {
  Arm({"Pistol", "Shotgun"});
  WeaponScript& first = Entry(2);
  WeaponScript& shotgun = Entry(3);
  WeaponScript& grenade = Entry(WeaponManager::kGrenade);
  // The pistol is not the gun in hand after Arm, so it is activated and given a frame before its
  // counts are changed.
  first.gameObject().SetActive(true);
  world.StepFrames(1);
  first.machineGun.bulletsLeft = 7;
  first.machineGun.clips = 3;
  shotgun.ShotGun.bulletsLeft = 1;
  shotgun.ShotGun.clips = 0;
  grenade.grenadeLauncher.ammoCount = 1;
  // One pass covers three results: the first gun gets only a reserve of 999, the shotgun gets a
  // full magazine and its default reserve, and the grenade count is left alone.
  for (auto& weapon : inventory->allWeapons) weapon->RefillAmmo();
  EXPECT_EQ(first.machineGun.bulletsLeft, 7) << "the first gun keeps its magazine";
  EXPECT_EQ(first.machineGun.clips, 999);
  EXPECT_EQ(shotgun.ShotGun.bulletsLeft, shotgun.ShotGun.bulletsPerClip);
  EXPECT_EQ(shotgun.ShotGun.clips, shotgun.defaultShotgunClips);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, 1) << "grenades are bought on their own";

  Arm({"Pistol", "SMG"});
  // An ordinary machine gun in entry 3 is refilled differently from the one in entry 2: its
  // magazine is filled too, and its reserve returns to its own default.
  WeaponScript& second = Entry(3);
  second.machineGun.bulletsLeft = 7;
  second.machineGun.clips = 3;
  second.RefillAmmo();
  EXPECT_EQ(second.machineGun.bulletsLeft, second.machineGun.bulletsPerClip);
  EXPECT_EQ(second.machineGun.clips, second.machineGun.machineGunDefaultClips);
  Arm({"Pistol", "GrenadeLauncher"});
  WeaponScript& launcher = InHand();
  launcher.grenadeLauncher.ammoCount = 0;
  launcher.RefillAmmo();
  EXPECT_EQ(launcher.grenadeLauncher.ammoCount, launcher.grenadeLauncherDefaultAmmo);
}

TEST_F(WeaponsOnTestMap, TheStoredSensitivityCannotBeWrittenThroughAWeapon) {
  InHand().startSens(7);
  // The value is still the 2 that was stored as the sensitivity, so the setter does no more than
  // log.
  EXPECT_FLOAT_EQ(InHand().startSens(), 2);
  EXPECT_TRUE(world.log().Contains("startSens cannot be set automatically"));
}

TEST_F(WeaponsOnTestMap, AutofireShootsATargetUnderTheCrosshairOnlyFromAnAutomaticGun) {
  platform::GameObject& target = world.CreateObject("Target");
  target.SetTag("Enemy");
  // Four units wide and high at a distance of ten, so the line of sight meets it without exact
  // aiming.
  target.AddComponent<platform::BoxCollider>().size = {4, 4, 1};
  target.transform().SetPosition(camera().transform().position() + camera().transform().forward() * 10.0f);
  // The target's tag has to be in this list for the crosshair to treat it as something to shoot.
  motor->tagsToShoot = {"Enemy"};
  // Set through the gun now in hand, yet it has to hold for the guns armed in the loop.
  InHand().autoFire(true);
  struct Case {
    const char* gun;
    bool fires;
  };
  for (Case c : {Case{"SMG", true}, Case{"Pistol", false}}) {
    SCOPED_TRACE(c.gun);
    Arm({"Knife", c.gun});
    WeaponScript& gun = InHand();
    int before = gun.machineGun.bulletsLeft;
    world.StepSeconds(0.5f);
    // True for both guns, so the pistol's silence comes from its not being automatic and not from
    // a missed target.
    EXPECT_TRUE(gun.inSight);
    EXPECT_EQ(gun.machineGun.bulletsLeft < before, c.fires);
  }
}

}  // namespace
}  // namespace game::testing
