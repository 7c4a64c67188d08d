/*
 * Puts ragdolls through two tests. In the first, a humanoid one takes over the pose and speed of a
 * running character and is simulated until it lies still. In the second, a small hand-made one has
 * a bone list that names transforms which do not exist. Both share a fixture whose world already
 * has a floor. The first test destroys the runner once its pose is taken, so the fall afterwards
 * rests on the ragdoll alone.
 */
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform {
namespace {

class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() {
    world.MakeCurrent();
    GameObject& ground = world.CreateObject("Ground");
    // A box 1 high centred at -0.5 has its top face at y = 0, the level the final height check
    // counts from.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  }
  GameObject& Spawn(const char* path, vec3 at, quat facing) {
    return world.Instantiate(*world.resources().LoadContent<Template>(path), at, facing);
  }

  TestWorld world;
};

TEST_F(RagdollTest, BuiltFromARunningCharacterItFallsKeepsItsJointsWithinTheirLimitsAndComesToRest) {
  quat facing = math::Euler(0, 90, 0);  // running along +X
  GameObject& runner = Spawn("tests/models/Soldier", {0, 0, 0}, facing);
  Animation& clips = *runner.GetComponent<Animation>();
  clips.wrapMode = WrapMode::Loop;
  clips.Play("run");
  // The clip has to advance before TakePose, so that the runner's bones are in a pose of the run.
  world.StepSeconds(0.3f);

  Ragdoll& ragdoll = *Spawn("resources/Models/HumanoidRagdoll", {0, 0, 0}, facing).GetComponent<Ragdoll>();
  ASSERT_EQ(ragdoll.bones.size(), 12u);
  ragdoll.TakePose(runner.transform(), {3, 0, 0});
  Transform& runnerThigh = *runner.GetComponent<MeshRenderer>()->FindBone("Thigh.L");
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(ragdoll.Bone(i)) << ragdoll.bones[i].bone;
  Transform& hips = *ragdoll.Bone(0);
  EXPECT_LT(math::Angle(ragdoll.Bone(8)->rotation(), runnerThigh.rotation()), 0.01f) << "the runner's pose";
  float standing = hips.position().y;
  world.Destroy(runner);

  // How far past its limits a joint is; Bullet's limits give a little under a hard knock.
  auto beyond = [&](int i) {
    // Positive is the angle past a limit, negative is room left. A hinge should not swing, so its
    // whole swing counts as excess: with limits 0 to 80, a twist of 85 and a swing of 2 give
    // max(5, -85, 2) = 5.
    const RagdollBone& b = ragdoll.bones[i];
    Ragdoll::JointAngles a = ragdoll.Angles(i);
    return b.joint == JointKind::Hinge ? std::max({a.twist - b.highLimit, b.lowLimit - a.twist, a.swing})
                                       : std::max(a.swing - b.swingLimit, std::abs(a.twist) - b.twistLimit);
  };
  float worst = 0;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    world.StepFrames(1);
    // Fifteen frames are 0.25 s, in which 3 units per second would carry the hips 0.75 along x;
    // 0.4 leaves room for the body's own tumbling.
    if (frame == 14) {
      EXPECT_GT(hips.position().x, 0.4f) << "moving on at the runner's speed";
    }
    for (int i = 1; i < 12; ++i) worst = std::max(worst, beyond(i));
  }
  EXPECT_LT(worst, 25) << "no joint is torn far past its limits as the body lands";
  for (int i = 1; i < 12; ++i) EXPECT_LT(beyond(i), 3) << ragdoll.bones[i].bone << " rests within its limits";
  EXPECT_LT(hips.position().y, standing - 0.5f) << "it fell";
  for (int i = 0; i < 12; ++i) {
    Rigidbody& body = *ragdoll.Bone(i)->gameObject().GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(body.velocity()), 0.05f) << ragdoll.bones[i].bone << " at rest";
    EXPECT_LT(glm::length(body.angularVelocity()), 0.1f) << ragdoll.bones[i].bone << " at rest";
    EXPECT_GT(ragdoll.Bone(i)->position().y, -0.05f) << ragdoll.bones[i].bone << " above the ground";
  }
}

TEST_F(RagdollTest, BonesItCannotFindAreErrorLinesAndTheRestIsBuilt) {
  GameObject& body = world.CreateObject("Body");
  world.CreateObject("Torso").transform().SetParent(&body.transform());
  body.SetActive(false);  // it wakes, and builds, once active
  Ragdoll& ragdoll = body.AddComponent<Ragdoll>();
  ragdoll.bones.resize(3);
  ragdoll.bones[0].bone = "Torso";
  ragdoll.bones[1].bone = "Tail";
  ragdoll.bones[1].joinedTo = "Torso";
  // This entry's own bone can be found, so the message expected for it is about the joint's other
  // end.
  ragdoll.bones[2].bone = "Torso";
  ragdoll.bones[2].joinedTo = "Wing";
  body.SetActive(true);
  EXPECT_TRUE(world.log().Contains("Ragdoll on \"Body\": no bone named \"Tail\""));
  EXPECT_TRUE(world.log().Contains("\"Torso\" is joined to \"Wing\", which is not one of its bones"));
  EXPECT_TRUE(ragdoll.Bone(0)->gameObject().GetComponent<Rigidbody>());
  // A bone that is not found leaves an empty place, so the indices still match the bone list.
  EXPECT_FALSE(ragdoll.Bone(1));
}

}  // namespace
}  // namespace platform
