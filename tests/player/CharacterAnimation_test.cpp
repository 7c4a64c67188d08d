// The local player's third-person body in a room: the clip it plays from posture and keys, the hands action
// from the weapon in hand, and the four strings the other clients are sent.

#include <initializer_list>
#include <string>

#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/animation.h"
#include "platform/net/network.h"
#include "player/CharacterAnimation.h"
#include "player/FPScontroller.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

// Puts alice in an online match and keeps raw pointers to the parts of her character. The world
// owns them, so they are good only while that character exists.
class CharacterAnimationTest : public OnlineMatch {
 protected:
  void SetUp() override {
    alice = &Play("alice", 1);
    platform::GameObject* character = CharacterOf(*alice, "alice");
    ASSERT_NE(character, nullptr);
    body = &*character->GetComponentInChildren<CharacterAnimation>(true);
    motor = &*character->GetComponent<FPScontroller>();
    inventory = &*character->GetComponentInChildren<WeaponManager>(true);
    // Time to land from the spawn point; in the air the body would show Jump instead of its
    // standing clip.
    StepSeconds(1);
  }
  platform::Input& input() { return alice->input(); }
  platform::Animation& clips() { return *body->m_Animation; }
  // The keys are still down when this returns, so the checks that follow see the body in motion.
  // Call ReleaseAll before the next pose.
  void Hold(std::initializer_list<const char*> keys, float seconds) {
    for (const char* key : keys) input().Hold(key);
    StepSeconds(seconds);
  }
  void ReleaseAll() {
    input().ReleaseAll();
    StepSeconds(0.5f);
  }
  // Looks up the selected weapon on each call; a reference kept across a weapon change would still
  // mean the old one.
  WeaponScript& InHand() { return *inventory->SelectedWeapon; }

  platform::TestWorld* alice = nullptr;
  CharacterAnimation* body = nullptr;
  FPScontroller* motor = nullptr;
  WeaponManager* inventory = nullptr;
};

TEST_F(CharacterAnimationTest, TheBodyPlaysTheClipOfItsPostureAndKeysAndNamesItForTheOthers) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> keys;
    const char* clip;
    const char* type;  // or none when the case leaves it
  };
  // With A and S both down the back clip is expected: walking back wins over the sideways clips.
  const Case cases[] = {
      {"standing", {}, "Idle", nullptr},
      {"forward", {"W"}, "WalkFront", "Walking"},
      {"left", {"A"}, "WalkLeft", "Walking"},
      {"right", {"D"}, "WalkRight", "Walking"},
      {"back", {"S"}, "WalkBack", "Walking"},
      {"back and left", {"A", "S"}, "WalkBack", "Walking"},
      {"running", {"W", "LeftShift"}, "RunFront", "Running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the same spot for each case, so the distances walked do not add up across the room.
    motor->transform().SetPosition({-14, 0.1f, -3});
    // 0.6 s has to outlast the cross-fade, as the clip's weight is compared with a full 1 below.
    Hold(c.keys, 0.6f);
    EXPECT_EQ(body->animationSyncHelper, c.clip);
    EXPECT_TRUE(clips().IsPlaying(c.clip));
    EXPECT_FLOAT_EQ(clips().State(c.clip)->weight, 1) << "faded in";
    if (c.type) {
      EXPECT_EQ(body->animationType, c.type);
    }
    ReleaseAll();
  }
}

TEST_F(CharacterAnimationTest, CrouchedProneAndInTheAirTheBodyTakesThosePoses) {
  input().Tap("C");
  StepSeconds(0.6f);
  ASSERT_TRUE(motor->crouch);
  EXPECT_EQ(body->animationSyncHelper, "CrouchIdle");
  EXPECT_EQ(body->animationType, "Crouch");
  EXPECT_EQ(body->action, CharacterAnimation::Action::Crouch);
  // C was tapped, not held, and the body is still crouched: the key is a toggle, and the second
  // tap below stands the body up.
  Hold({"W"}, 0.6f);
  EXPECT_EQ(body->animationSyncHelper, "CrouchFront");
  ReleaseAll();
  input().Tap("C");
  StepSeconds(0.6f);
  ASSERT_FALSE(motor->crouch);

  // Set on the motor directly, so this covers how the body reads the flag and not how a player
  // goes prone.
  motor->prone = true;
  StepSeconds(0.5f);
  EXPECT_EQ(body->animationSyncHelper, "Reload") << "the body's prone pose";
  EXPECT_EQ(body->animationType, "Prone");
  motor->prone = false;

  motor->transform().SetPosition({0, 20, 0});
  // A fall of 0.2 s from 20 units up covers well under one unit, so the body is still far from the
  // ground.
  StepSeconds(0.2f);
  ASSERT_FALSE(motor->grounded);
  EXPECT_EQ(body->animationSyncHelper, "Jump");
}

TEST_F(CharacterAnimationTest, HoldingFireReplaysTheFireClipAtMostOncePerSecond) {
  // Enough rounds that the magazine cannot run dry and break off the firing.
  InHand().machineGun.bulletsLeft = InHand().machineGun.bulletsPerClip = 500;
  EXPECT_EQ(body->animationForHands, CharacterAnimation::kPistolIdle);
  input().SetMouseButton(0, true);
  int fades = 0;
  float last = body->timeSinceLastFire;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    // The timer grows from frame to frame and falls back when the clip is replayed, so a value
    // below the previous one marks one replay.
    if (body->timeSinceLastFire < last) ++fades;
    last = body->timeSinceLastFire;
  }
  // 150 frames are 2.5 s, so the next replay, due at 3 s, falls outside the loop.
  EXPECT_EQ(fades, 3) << "at 0, 1 and 2 seconds";
  EXPECT_EQ(body->animationForHands, "Fire");
  input().SetMouseButton(0, false);
  StepSeconds(1.1f);
  EXPECT_EQ(body->animationForHands, CharacterAnimation::kPistolIdle);
}

TEST_F(CharacterAnimationTest, AReloadShowsOnTheHandsNoMoreThanOnceInThreeSeconds) {
  WeaponScript& gun = InHand();
  gun.machineGun.bulletsLeft = 1;
  gun.machineGun.clips = 200;
  input().Tap("R");
  Step();
  ASSERT_TRUE(gun.isReload);
  EXPECT_EQ(body->animationForHands, "Reload");
  EXPECT_TRUE(clips().IsPlaying("Reload"));
  // Exactly 0 because it is read in the very frame the reload began.
  EXPECT_EQ(body->timeSinceLastReload, 0);
  StepSeconds(gun.machineGun.reloadTime + 0.2f);
  gun.machineGun.bulletsLeft = 1;
  input().Tap("R");
  Step();
  ASSERT_TRUE(gun.isReload);
  // The weapon does reload again, but a restarted hands action would have put the timer back to 0.
  // This relies on reloadTime + 0.2 s being less than the three seconds.
  EXPECT_GT(body->timeSinceLastReload, 0) << "too soon for another";
}

TEST_F(CharacterAnimationTest, AfterAKnifeHitTheKnifeStaysInHandForTheOthersALittleLonger) {
  std::string gun = InHand().weaponName;
  input().Tap("F");
  ASSERT_TRUE(StepUntil([&] { return body->animationForHands == WeaponManager::kKnifeHit; }));
  // The weapon name is checked one frame after the hands action changes, which leaves the body a
  // frame to follow it.
  Step();
  EXPECT_EQ(body->activeWeapon, "Knife");
  ASSERT_TRUE(StepUntil([&] { return body->animationForHands != WeaponManager::kKnifeHit; }));
  ASSERT_TRUE(InHand().gameObject().activeSelf()) << "the gun came back before the stab ended";
  // Together the two waits bracket the delay: the others still see the knife 0.35 s after the stab
  // ends, and the gun by 0.45 s, although the gun is already active in alice's own hands.
  StepSeconds(0.35f);
  EXPECT_EQ(body->activeWeapon, "Knife");
  StepSeconds(0.1f);
  EXPECT_EQ(body->activeWeapon, gun);
}

TEST_F(CharacterAnimationTest, AZombieNeitherFiresNorIdlesItsHands) {
  platform::net::Network::Of(*alice).client().SetLocalPlayerProperties({{protocol::player::TeamName, "Zombies"}});
  // The first second in the room may have left a hands action here. Starting from empty, anything
  // that fires or idles the hands would show up as text.
  body->animationForHands.clear();
  InHand().machineGun.bulletsLeft = InHand().machineGun.bulletsPerClip = 500;
  input().SetMouseButton(0, true);
  StepSeconds(1.5f);
  input().SetMouseButton(0, false);
  // Both halves matter: for another team the first 1.5 s would set "Fire" and the second would
  // return to the pistol idle, as in the held-fire test above.
  StepSeconds(1.5f);
  EXPECT_EQ(body->animationForHands, "");
}

}  // namespace
}  // namespace game::testing
