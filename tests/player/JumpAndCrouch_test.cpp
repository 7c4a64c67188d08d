// Jumping, crouching and standing up on the online map, with the keys held as a player holds them.

#include <algorithm>

#include "match/online_match.h"
#include "platform/physics/shape_colliders.h"
#include "player/FPScontroller.h"

namespace game::testing {
namespace {

class JumpAndCrouch : public OnlineMatch {
 protected:
  void SetUp() override {
    alice = &Play("alice", 1);
    StepSeconds(1);  // landed from the spawn point
    motor = CharacterOf(*alice, "alice")->GetComponent<FPScontroller>().get();
    ground = Feet();
  }
  float Feet() const { return motor->transform().position().y; }
  // Holds the key for `seconds` and releases it; the highest the feet rose above the ground meanwhile.
  float Hold(const char* key, float seconds) {
    alice->input().Hold(key);
    float top = ground;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Step();
      top = std::max(top, Feet());
    }
    alice->input().Release(key);
    return top - ground;
  }

  platform::TestWorld* alice = nullptr;
  FPScontroller* motor = nullptr;
  float ground = 0;
};

TEST_F(JumpAndCrouch, AHeldJumpRisesOnceStretchedAndFourOfThemCostNoHealth) {
  for (int jump = 0; jump < 4; ++jump) {
    SCOPED_TRACE(jump);
    int takeOffs = 0;
    bool wasGrounded = true;
    alice->input().Hold("Space");
    float top = ground;
    for (int frame = 0; frame < 150; ++frame) {
      Step();
      top = std::max(top, Feet());
      takeOffs += wasGrounded && !motor->grounded;
      wasGrounded = motor->grounded;
    }
    alice->input().Release("Space");
    StepSeconds(0.3f);
    EXPECT_GT(top - ground, 1.5f) << "holding the key stretches the jump";
    EXPECT_EQ(takeOffs, 1) << "a key held on landing jumps no more";
    EXPECT_NEAR(Feet(), ground, 0.05f);
  }
  EXPECT_EQ(Health(*alice, "alice").currentHp, 100);
}

TEST_F(JumpAndCrouch, CrouchingAndStandingTakeAFractionOfASecondAndStandingUpWithSpaceIsNoJump) {
  auto& body = *motor->controller;
  Hold("C", 0.1f);
  StepSeconds(0.4f);
  EXPECT_TRUE(motor->crouch);
  EXPECT_NEAR(body.height, motor->movement.crouchHeight, 0.02f) << "crouched within half a second";

  EXPECT_LT(Hold("Space", 1), 0.05f) << "the press that stands the body up is no jump, held or not";
  EXPECT_FALSE(motor->crouch);
  EXPECT_NEAR(body.height, motor->standartHeight, 0.02f) << "standing within the second";

  StepSeconds(0.2f);
  EXPECT_GT(Hold("Space", 0.5f), 1) << "the next press jumps";
}

// A player crouched and standing still cannot stand while the map's crate hangs over its head, and can as soon
// as it is gone, however long it kept still before.
TEST_F(JumpAndCrouch, ACrouchedPlayerStandsOnlyWhenNothingHasComeOverItsHead) {
  auto& body = *motor->controller;
  Hold("C", 0.1f);
  StepSeconds(1);
  ASSERT_TRUE(motor->crouch);
  auto crate = alice->Find("Crate West");
  ASSERT_TRUE(crate);
  platform::vec3 away = crate->transform().position();
  // Its underside just over the crouched head and under a standing one.
  float half = crate->GetComponent<platform::BoxCollider>()->size->y * crate->transform().lossyScale().y / 2;
  crate->transform().SetPosition(motor->transform().position() + platform::vec3(0, 1.9f + half, 0));
  StepSeconds(0.5f);
  Hold("C", 0.1f);
  StepSeconds(0.5f);
  EXPECT_TRUE(motor->crouch) << "no room to stand";
  EXPECT_NEAR(body.height, motor->movement.crouchHeight, 0.02f);

  crate->transform().SetPosition(away);
  StepSeconds(0.5f);
  Hold("C", 0.1f);
  StepSeconds(0.5f);
  EXPECT_FALSE(motor->crouch) << "room again";
  EXPECT_NEAR(body.height, motor->standartHeight, 0.02f);
}

}  // namespace
}  // namespace game::testing
