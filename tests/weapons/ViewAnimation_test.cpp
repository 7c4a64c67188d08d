// The weapon in the player's view plays its clips as the weapon's sequences run: the reload clip lasts
// exactly the reload, take-out and take-in bracket a switch, the fire clip restarts with each shot, and
// the holder takes its running pose and comes back. Scoped rifles queue their reload in three parts.

#include <ostream>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "weapons/SniperAnimation.h"
#include "weapons/WeaponAnimation.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

// Looks at the Animation component on a weapon's model while the tests drive the weapon by input
// or call its view directly. Clips finds that component for both kinds of view, and Playing names
// the current clip. State gives a reference to live clip data, so a time or speed read later
// through it is the current one, and a test that needs an earlier value must copy it first.
class ViewAnimation : public WeaponsOnTestMap {
 protected:
  // The weapon must have one of the two views. The ordinary one is preferred and the scoped one is
  // the fallback, and the result is dereferenced without a check.
  static platform::Animation& Clips(WeaponScript& weapon) {
    // The cast gives both arms of the conditional the same pointer type.
    platform::Behaviour* view = weapon.weaponAnimation ? static_cast<platform::Behaviour*>(weapon.weaponAnimation.get())
                                                       : weapon.sniperAnimation.get();
    return *view->GetComponent<platform::Animation>();
  }
  // The clip the model plays, or "" when it plays none.
  static std::string Playing(WeaponScript& weapon) {
    const auto* state = Clips(weapon).current();
    return state ? state->name : "";
  }
  // The running pose is applied to the inventory's own transform, apart from the weapon model's,
  // so the two are checked separately.
  platform::Transform& holder() { return inventory->transform(); }
};

TEST_F(ViewAnimation, TheReloadClipLastsExactlyTheReload) {
  Arm({"Pistol", "AssaultRifle"});
  WeaponScript& rifle = InHand();
  rifle.machineGun.bulletsLeft = 3;
  Press("R");
  ASSERT_TRUE(rifle.isReload);
  const auto& reload = *Clips(rifle).State("Reload");
  // The speed stretches or squeezes the clip to fit: a 3 s clip over a 2 s reload would run at
  // 1.5.
  EXPECT_FLOAT_EQ(reload.speed, reload.length / rifle.machineGun.reloadTime);
  int frames = 0;
  // The cap of 600 frames, ten seconds at 60 a second, turns a reload that never ends into a
  // failure instead of a hang.
  while (rifle.isReload && frames < 600) {
    EXPECT_EQ(Playing(rifle), "Reload") << "at frame " << frames;
    world.StepFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, rifle.machineGun.reloadTime * 60, 1);
  world.StepFrames(1);
  EXPECT_NE(Playing(rifle), "Reload") << "the clip ends with the reload";
}

TEST_F(ViewAnimation, ASwitchPlaysTheTakeOutThenTheNextGunsTakeIn) {
  Arm({"Pistol", "AssaultRifle"});
  WeaponScript& rifle = InHand();
  WeaponScript& pistol = Entry(2);
  world.StepSeconds(1);
  Press("N");
  world.StepSeconds(1);
  ASSERT_EQ(Shown(), std::vector<int>{2});
  // Both guns get the same unusual speed before the switch, so the take-out of one and the take-in
  // of the other can be told from a default.
  rifle.weaponAnimation->TakeInOutSpeed = pistol.weaponAnimation->TakeInOutSpeed = 0.8f;
  Press("M");
  EXPECT_EQ(Playing(pistol), "TakeOut");
  const auto& takeOut = *Clips(pistol).State("TakeOut");
  // One frame at speed 0.8 moves the clip by 0.8 / 60, about 0.0133 s. A larger value would mean
  // that it did not begin at its start.
  EXPECT_NEAR(takeOut.time, 0.8f / 60, 1e-4f) << "from its start, at its speed";
  world.StepSeconds(inventory->SwitchTime);
  ASSERT_EQ(Shown(), std::vector<int>{3});
  EXPECT_EQ(Playing(rifle), "TakeIn");
  EXPECT_FLOAT_EQ(Clips(rifle).State("TakeIn")->speed, 0.8f);
}

TEST_F(ViewAnimation, EachShotRestartsTheFireClipAtItsSpeed) {
  Arm({"SMG", "Pistol"});
  WeaponScript& pistol = InHand();
  pistol.weaponAnimation->FireAnimationSpeed = 0.25f;  // longer than the pistol's fire rate
  world.StepSeconds(1);
  Click(0);
  EXPECT_EQ(Playing(pistol), "Fire");
  const auto& fire = *Clips(pistol).State("Fire");
  EXPECT_FLOAT_EQ(fire.speed, 0.25f);
  // Long enough for the gun to accept another shot, yet the slowed clip is still running, so only
  // a rewind can lower its time.
  world.StepSeconds(pistol.machineGun.fireRate + 0.05f);
  ASSERT_EQ(Playing(pistol), "Fire");
  float later = fire.time;
  Click(0);
  EXPECT_EQ(Playing(pistol), "Fire");
  EXPECT_LT(fire.time, later) << "rewound";
}

TEST_F(ViewAnimation, KnifeAndGrenadeModelsOnlyPlayTheirFireClip) {
  for (int entry : {WeaponManager::kKnife, WeaponManager::kGrenade}) {
    SCOPED_TRACE(entry);
    WeaponScript& weapon = Entry(entry);
    // Activated directly instead of through a quick use, so that no weapon sequence plays a clip
    // in between.
    weapon.gameObject().SetActive(true);
    world.StepFrames(1);
    WeaponAnimation& view = *weapon.weaponAnimation;
    ASSERT_TRUE(view.m_isKnifeOrNade);
    // Clips under the other names, to show they stay unplayed.
    for (const std::string& name : {view.Reload, view.TakeIn, view.TakeOut}) Clips(weapon).AddClip({name, 1});
    view.Reloading(1);
    view.takeIn();
    view.takeOut();
    EXPECT_NE(Playing(weapon), view.Reload);
    EXPECT_NE(Playing(weapon), view.TakeIn);
    EXPECT_NE(Playing(weapon), view.TakeOut);
    view.Fire();
    EXPECT_EQ(Playing(weapon), "Fire");
    weapon.gameObject().SetActive(false);
  }
}

TEST_F(ViewAnimation, RunningTakesTheHoldersRunningPoseAndStoppingRestoresTheRestPose) {
  Arm({"Pistol", "AssaultRifle"});
  WeaponScript& rifle = InHand();
  WeaponAnimation& view = *rifle.weaponAnimation;
  // Values away from zero, so the holder cannot match the pose by chance.
  view.runPos = {0.1f, -0.2f, 0.05f};
  view.runRot = platform::math::Euler(5, -30, 10);
  world.StepSeconds(1);
  platform::vec3 rest = view.transform().localPosition();
  world.input().Hold("W");
  world.input().Hold("LeftShift");
  world.StepSeconds(0.5f);
  ASSERT_TRUE(motor->Running);
  EXPECT_EQ(Playing(rifle), "Run");
  // After half a second of running the clip has to be well advanced. Restarting it on each frame
  // would keep its time near zero.
  float ran = Clips(rifle).State("Run")->time;
  EXPECT_GT(ran, 0.4f) << "the clip runs on while the player runs";
  EXPECT_EQ(holder().localPosition(), view.runPos);
  EXPECT_LT(platform::math::Angle(holder().localRotation(), view.runRot), 0.01f);

  view.transform().SetLocalPosition({1, 1, 1});  // knocked out of place while running
  world.input().Release("LeftShift");
  // This frame runs with W still held and Shift released, and no other follows before the checks,
  // so they see a player who has stopped running but not walking.
  world.StepFrames(1);
  world.input().Release("W");
  EXPECT_EQ(Playing(rifle), "Idle");
  EXPECT_EQ(view.transform().localPosition(), rest);
  EXPECT_EQ(holder().localPosition(), view.idlePos2);
  EXPECT_LT(platform::math::Angle(holder().localRotation(), platform::kIdentity), 0.01f);
}

// Starts each test with a scoped rifle in hand and no clip playing, so whatever Parts records was
// caused by the test itself. Parts turns the samples of the current clip into a list of starts,
// which lets a queue that plays one clip several times be compared with the expected order.
class ScopedReload : public ViewAnimation {
 protected:
  void SetUp() override {
    ViewAnimation::SetUp();
    Arm({"Pistol", "Sniper"});
    world.StepSeconds(1.5f);  // past the take-in and the idle clip
  }
  struct Part {
    std::string clip;
    int frames = 0;  // the frames it was seen playing
    // Compares names only, so expected lists can leave out the frame counts, which are checked on
    // their own with a tolerance.
    friend bool operator==(const Part& a, const Part& b) { return a.clip == b.clip; }
    friend void PrintTo(const Part& p, std::ostream* os) { *os << p.clip << " (" << p.frames << " frames)"; }
  };
  // The clips the model plays over the next `seconds`, one entry per start, sampled after each frame.
  std::vector<Part> Parts(float seconds) {
    std::vector<Part> parts;
    float last = 0;
    for (int i = 0; i < seconds * 60; ++i) {
      // The sample is taken before the step, so the first one sees the state the caller left
      // behind. Frames without a clip add nothing.
      if (const auto* state = Clips(InHand()).current()) {
        // A repeated clip has the same name, so a new start is also recognised by its time
        // falling, for example from 0.38 back to 0.01.
        if (parts.empty() || parts.back().clip != state->name || state->time < last) parts.push_back({state->name});
        ++parts.back().frames;
        last = state->time;
      }
      world.StepFrames(1);
    }
    return parts;
  }
};

TEST_F(ScopedReload, PlaysTheFirstPartThenTheMiddleFourTimesThenTheLastOverTheirQueuedSpeeds) {
  WeaponScript& sniper = InHand();
  ASSERT_TRUE(sniper.sniperAnimation);
  ASSERT_EQ(Playing(sniper), "") << "the idle clip plays once";
  sniper.machineGun.reloadTime = 1;
  sniper.machineGun.bulletsLeft = 1;
  // The tap alone runs no frame, so Parts sees the reload from its beginning.
  world.input().Tap("R");
  // At the speeds checked below the parts take about 0.385 + 4 × 0.215 + 0.385 = 1.63 s, so the
  // window must be longer than the reload time of 1 s.
  auto parts = Parts(2.5f);
  auto& clips = Clips(sniper);
  // (0.5 + 0.4 × 4 + 0.5) / 1 s = 2.6
  EXPECT_NEAR(clips.State("Reload_1_3")->speed, 1.3f, 1e-4f);
  // About 1.857, faster than the outer parts, which run at 2.6 / 2 = 1.3.
  EXPECT_NEAR(clips.State("Reload_2_3")->speed, 2.6f / 1.4f, 1e-4f);
  EXPECT_NEAR(clips.State("Reload_3_3")->speed, 1.3f, 1e-4f);
  const std::vector<Part> expected{{"Reload_1_3"}, {"Reload_2_3"}, {"Reload_2_3"}, {"Reload_2_3"}, {"Reload_2_3"},
                                   {"Reload_3_3"}};
  ASSERT_EQ(parts, expected);
  for (const Part& part : parts) {
    // For the middle clip this is 0.4 / 1.857, about 0.215 s or 13 frames. It is checked for each
    // of the four repeats.
    float seconds = clips.State(part.clip)->length / clips.State(part.clip)->speed;
    EXPECT_NEAR(part.frames, seconds * 60, 1) << part.clip;
  }
}

TEST_F(ScopedReload, AShotDropsThePartsStillQueued) {
  WeaponScript& sniper = InHand();
  sniper.sniperAnimation->Reloading(1);
  // The first part lasts about 0.385 s, so at half a second the first middle part is playing and
  // the others are still queued.
  world.StepSeconds(0.5f);
  ASSERT_EQ(Playing(sniper), "Reload_2_3");
  sniper.sniperAnimation->Fire();
  // The remaining parts would need little more than a second, so within two seconds any left in
  // the queue would appear after the shot.
  auto parts = Parts(2);
  ASSERT_EQ(parts, std::vector<Part>{{"Fire"}});
}

}  // namespace
}  // namespace game::testing
