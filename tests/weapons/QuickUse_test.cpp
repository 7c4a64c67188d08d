// The quick knife (F) and grenade (G or the touch button) from the gun in hand,
// and the faults around put-aways that a player would feel.

#include <string>
#include <vector>

#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "weapons/CrossPlatformNadeButton.h"
#include "weapons/Projectile.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

// The tests measure a quick use from outside the weapon code: they press a key or button, read the
// world clock, step to set moments and look at what is shown, thrown or heard. Swings are counted
// from the audio system's played voices and grenades from the Projectile objects in the world.
// StepTo moves in whole frames, so it can pass the wanted moment by up to one frame, and the
// checks keep clear of the exact switch times for that reason.
class QuickUse : public WeaponsOnTestMap {
 protected:
  int Grenades() const { return static_cast<int>(world.FindObjectsOfType<Projectile>().size()); }
  // Adds up over the voices in the played list, so a test takes a count before the key press and
  // compares the difference.
  int KnifeSwings() {
    int swings = 0;
    for (const auto& voice : world.system<platform::AudioSystem>().played()) swings += voice.clipName == "KnifeSwing";
    return swings;
  }
  // Steps to `seconds` after the quick use began at `start`.
  void StepTo(float start, float seconds) {
    while (world.time().time() < start + seconds) world.StepFrames(1);
  }
};

// Follows one quick knife along its time line: at 0.45 s the gun is still shown, at 0.55 s the
// knife, at 1.1 s the gun again, and the busy flag clears only between 1.1 and 1.55 s.
TEST_F(QuickUse, TheKnifeStrikesAndHandsBackTheGunWhateverItsAnimation) {
  for (const char* gun : {"SMG", "Sniper"}) {  // the sniper has only the scoped animation
    SCOPED_TRACE(gun);
    Arm({"Pistol", gun});
    WeaponScript& knife = Entry(WeaponManager::kKnife);
    int swings = KnifeSwings();
    Press("F");
    float start = world.time().time();
    EXPECT_TRUE(inventory->UsingKnifeOrNade);
    StepTo(start, 0.45f);
    EXPECT_EQ(Shown(), std::vector<int>{3});
    StepTo(start, 0.55f);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(KnifeSwings() - swings, 1);
    StepTo(start, 0.7f);
    // The strike falls delayTime after the knife appears at 0.5 s. The 0.05 s margin allows for
    // frame steps.
    EXPECT_NEAR(knife.lastShot, start + 0.5f + knife.knife.delayTime, 0.05f) << "the strike left";
    StepTo(start, 1.1f);
    EXPECT_EQ(Shown(), std::vector<int>{3});
    EXPECT_EQ(inventory->index, 3);
    EXPECT_TRUE(inventory->UsingKnifeOrNade);
    StepTo(start, 1.55f);
    EXPECT_FALSE(inventory->UsingKnifeOrNade);
    // Read just before the click, so a drop can only come from a shot made after the quick knife
    // ended.
    int loaded = InHand().machineGun.bulletsLeft;
    Click(0);
    world.StepFrames(2);
    EXPECT_LT(InHand().machineGun.bulletsLeft, loaded) << "the gun fires again";
  }
}

TEST_F(QuickUse, AKnifeStrikeTooSoonAfterTheLastMakesNone) {
  WeaponScript& knife = Entry(WeaponManager::kKnife);
  Press("F");
  world.StepSeconds(2);
  float struck = knife.lastShot;
  int swings = KnifeSwings();
  // Raised only after the first strike. About two seconds have passed by the second press, far
  // less than ten, so the swap to the knife still runs but its strike is refused.
  knife.knife.fireRate = 10;
  Press("F");
  world.StepSeconds(2);
  EXPECT_EQ(knife.lastShot, struck) << "no strike";
  EXPECT_EQ(KnifeSwings(), swings) << "no sound";
  EXPECT_EQ(Shown(), std::vector<int>{2});
}

TEST_F(QuickUse, TheGrenadeIsThrownAlongTheViewAndTheGunComesBack) {
  IngameInterface& hud = world.CreateObject("HUD").AddComponent<IngameInterface>();
  hud.nadeCount = world.CreateObject("Nades").AddComponent<platform::ui::Text>().Self<platform::ui::Text>();
  WeaponScript& grenade = Entry(WeaponManager::kGrenade);
  Press("G");
  EXPECT_FALSE(inventory->UsingKnifeOrNade) << "offline the player starts without grenades";

  // One grenade makes this throw the last one too, which the reload check below depends on.
  grenade.grenadeLauncher.ammoCount = 1;
  world.StepFrames(1);
  Press("G");
  float start = world.time().time();
  EXPECT_TRUE(inventory->UsingKnifeOrNade);
  StepTo(start, 0.55f);
  auto thrown = world.FindObjectsOfType<Projectile>();
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_FALSE(thrown[0]->isRemote);
  platform::vec3 v = thrown[0]->GetComponent<platform::Rigidbody>()->velocity();
  platform::vec3 view = camera().transform().forward();
  // Only x and z count, so the vertical motion of the throw has no effect. The view's horizontal
  // part is not normalised, so a result near 15 also relies on the player looking roughly level.
  EXPECT_NEAR(glm::dot(platform::vec3(v.x, 0, v.z), platform::vec3(view.x, 0, view.z)), 15, 0.2f);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, 0);
  EXPECT_EQ(hud.nadeCount->text, "0");
  EXPECT_FALSE(grenade.isReload) << "no reload pause after the last grenade";
  // The two samples, 0.1 s apart, pin down when the gun replaces the grenade.
  StepTo(start, 1.35f);
  EXPECT_EQ(Shown(), std::vector<int>{1});
  StepTo(start, 1.45f);
  EXPECT_EQ(Shown(), std::vector<int>{2});
}

TEST_F(QuickUse, InAGunGameTheKnifeWorksAndOnlyTheTouchButtonThrows) {
  RoomMultiplayerMenu::instance->gameMode = "GunGame";
  // With two grenades in stock, the ignored G key cannot be put down to an empty supply.
  Entry(WeaponManager::kGrenade).grenadeLauncher.ammoCount = 2;
  Press("G");
  EXPECT_FALSE(inventory->UsingKnifeOrNade);
  Press("F");
  EXPECT_TRUE(inventory->UsingKnifeOrNade);
  // Lets the knife finish. Otherwise the flag would still be set from it, and the check after the
  // button would prove nothing.
  world.StepSeconds(2);
  auto& button = world.CreateObject("NadeButton").AddComponent<CrossPlatformNadeButton>();
  button.Throw();
  EXPECT_TRUE(inventory->UsingKnifeOrNade);
  world.StepSeconds(0.6f);
  EXPECT_EQ(Grenades(), 1);
  world.StepSeconds(1.5f);
  Entry(WeaponManager::kGrenade).grenadeLauncher.ammoCount = 0;
  button.Throw();
  EXPECT_FALSE(inventory->UsingKnifeOrNade) << "no grenades, no throw";
}

TEST_F(QuickUse, AHeldTriggerFiresNothingThroughAPutAwayOrAnOpenShop) {
  Arm({"Pistol", "SMG"});
  MachineGun& smg = InHand().machineGun;
  // A large magazine keeps an empty gun from passing for one that is held back.
  smg.bulletsLeft = smg.bulletsPerClip = 200;
  world.input().SetMouseButton(0, true);
  world.StepSeconds(0.3f);
  ASSERT_LT(smg.bulletsLeft, 200) << "firing";

  Press("F");
  int left = smg.bulletsLeft;
  // Ends while the quick knife still blocks firing. The further 0.3 s below carries on past its
  // end, with the button never released.
  world.StepSeconds(1.4f);
  EXPECT_EQ(smg.bulletsLeft, left) << "through the quick knife and back";
  world.StepSeconds(0.3f);
  EXPECT_LT(smg.bulletsLeft, left) << "the trigger still held fires once the knife is done";

  auto& shop = *RoomMultiplayerMenu::instance->buyGunMenu;
  shop.SetActive(true);
  world.StepFrames(1);
  left = smg.bulletsLeft;
  world.StepSeconds(0.5f);
  EXPECT_EQ(smg.bulletsLeft, left) << "with the shop open";
  shop.SetActive(false);
  world.StepFrames(1);

  Press("N");
  left = smg.bulletsLeft;
  // Stops just short of the moment the other gun appears, so only the put-away is covered.
  world.StepSeconds(inventory->SwitchTime - 0.05f);
  EXPECT_EQ(smg.bulletsLeft, left) << "while it is put away for the other gun";
  world.input().SetMouseButton(0, false);
}

TEST_F(QuickUse, AGunPutAwayBeforeItsAutomaticReloadReloadsWhenTakenIn) {
  Arm({"Pistol", "SMG"});
  WeaponScript& smg = InHand();
  // A single round, so one click empties the magazine and sets noBullets for the delayed reload.
  smg.machineGun.bulletsLeft = 1;
  smg.machineGun.clips = 30;
  Click(0);
  world.StepFrames(1);
  ASSERT_EQ(smg.machineGun.bulletsLeft, 0);
  ASSERT_TRUE(smg.noBullets);
  Press("N");  // put away within the second
  // Longer than the one-second delay, so a reload still running for the hidden gun would show up
  // as loaded rounds.
  world.StepSeconds(2);
  ASSERT_EQ(inventory->index, 2);
  EXPECT_EQ(smg.machineGun.bulletsLeft, 0);
  Press("M");
  // The one-second wait starts again once the gun is taken in. The extra 0.1 s lands just inside
  // the reload.
  world.StepSeconds(inventory->SwitchTime + 1.1f);
  EXPECT_TRUE(smg.isReload);
  world.StepSeconds(smg.machineGun.reloadTime);
  EXPECT_EQ(smg.machineGun.bulletsLeft, smg.machineGun.bulletsPerClip);
  EXPECT_EQ(smg.machineGun.clips, 0);
}

}  // namespace
}  // namespace game::testing
