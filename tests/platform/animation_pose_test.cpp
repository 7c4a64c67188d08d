/*
 * Plays clips on humanoid models in a stepped test world and checks the bones that result. The
 * expected pose comes from key values worked out by hand, from a second soldier playing a plain
 * clip, or from a twin whose bones were read after each frame. A test sets up clip states on an
 * Animation, steps the world so the clock moves, then finds bones by name through the MeshRenderer
 * on the same object. The two ModelSampling tests leave out the components and call SampleChannel
 * on a model's channels. Hand-worked poses get a small tolerance, while comparisons between two
 * routes to the same pose are mostly exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/animation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/shape_colliders.h"
#include "platform/model.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace platform {
namespace {

// Soldiers showing the test humanoid, each with its clips on an Animation.
class AnimationPoseTest : public ::testing::Test {
 protected:
  AnimationPoseTest() { world.MakeCurrent(); }

  // The reference points at a component the world owns, so it is good only until that soldier or
  // its Animation is destroyed. Template and component are dereferenced unchecked: a template
  // without an Animation on its root cannot be used here.
  Animation& Soldier(vec3 at = vec3(0)) {
    auto soldier = world.resources().LoadContent<Template>("tests/models/Soldier");
    return *world.Instantiate(*soldier, at, kIdentity).GetComponent<Animation>();
  }
  // Looks the bone up anew on each call, so a bone that was destroyed and made again is found as
  // the new one. The result is dereferenced unchecked, so the name must be one the model has.
  static Transform& Bone(Animation& a, const char* name) { return *a.GetComponent<MeshRenderer>()->FindBone(name); }
  // Local to the parent bone: a thigh's angle leaves out whatever the hips or the soldier's own
  // placing add.
  static quat Rotation(Animation& a, const char* bone) { return Bone(a, bone).localRotation(); }

  TestWorld world;
};

float Degrees(quat a, quat b) { return math::Angle(a, b); }

TEST_F(AnimationPoseTest, ABoneTurnsAndMovesAsItsClipSaysAtGivenTimes) {
  Animation& a = Soldier();
  EXPECT_TRUE(a.HasClip("run"));
  EXPECT_FLOAT_EQ(a.State("run")->length, 0.8f) << "the model's length";
  a.State("run")->wrapMode = WrapMode::Loop;
  a.Play("run");
  struct Case {
    int frames;  // from the start, at 1/60 s
    float thighDegrees;  // about +X, forward swing negative
    float hipsHeight;
  };
  // Keys every 0.2 s: thigh 0, -40, 0, 40, 0; hips 0.95, 0.99, 0.95, 0.99, 0.95.
  int at = 0;
  // The clip is 0.8 s long. Frame 6 is 0.1 s, half way from 0 to -40, so -20; frame 12 is 0.2 s,
  // right on the -40 key; frame 30 is 0.5 s, half way from 0 to 40. Frame 54 is 0.9 s, which loops
  // round to 0.1 s and gives -20 again, so the last case also covers the wrap.
  for (const Case& c : {Case{6, -20, 0.97f}, Case{12, -40, 0.99f}, Case{30, 20, 0.97f}, Case{54, -20, 0.97f}}) {
    // Case frames count from the start, so only the difference is stepped: 6, 6, 18 and 24.
    world.StepFrames(c.frames - at);
    at = c.frames;
    EXPECT_LT(Degrees(Rotation(a, "Thigh.L"), math::AngleAxis(c.thighDegrees, axis::right)), 0.05f) << c.frames;
    // The right leg swings opposite to the left, hence the same angle with its sign turned.
    EXPECT_LT(Degrees(Rotation(a, "Thigh.R"), math::AngleAxis(-c.thighDegrees, axis::right)), 0.05f) << c.frames;
    EXPECT_NEAR(Bone(a, "Hips").localPosition().y, c.hipsHeight, 1e-4f) << c.frames;
  }
  // A bone the clip has no keys for keeps its pose.
  EXPECT_LT(Degrees(Rotation(a, "Head"), kIdentity), 1e-3f);
  // A clip that ends leaves the bones where it left them.
  a.Play("run");
  a.State("run")->wrapMode = WrapMode::Once;
  world.StepFrames(12);
  quat held = Rotation(a, "Thigh.L");
  // The pose is taken just before stopping and compared exactly three frames later: stopping must
  // neither put the bone back at rest nor let the clip go on moving it.
  a.Stop();
  world.StepFrames(3);
  EXPECT_EQ(Rotation(a, "Thigh.L"), held);
}

TEST_F(AnimationPoseTest, AListedClipTheModelLacksIsAnErrorLineAndOnlyAClock) {
  GameObject& o = world.CreateObject("Zombie");
  // Kept inactive while model and clip list are filled in, so the Animation first becomes active
  // with both in place. The error line is looked for right after activation, before anything is
  // played.
  o.SetActive(false);
  o.AddComponent<MeshRenderer>().model = world.resources().LoadContent<Model>("resources/Models/Humanoid");
  Animation& a = o.AddComponent<Animation>();
  a.clips = {{"fall_back", 0.9f, WrapMode::ClampForever}};
  o.SetActive(true);
  EXPECT_TRUE(world.log().Contains(
      "Animation on \"Zombie\": the model resources/Models/Humanoid.glb has no clip \"fall_back\"; it plays without moving the bones"));
  quat rest = Rotation(a, "Spine");
  EXPECT_TRUE(a.Play("fall_back"));
  // One second is past the listed length of 0.9 s. ClampForever keeps the state playing with its
  // time held at 0.9, which shows that the clock runs although no bone moves.
  world.StepSeconds(1);
  EXPECT_TRUE(a.IsPlaying("fall_back"));
  EXPECT_FLOAT_EQ(a.State("fall_back")->time, 0.9f);
  EXPECT_EQ(Rotation(a, "Spine"), rest);
  EXPECT_TRUE(a.HasClip("run")) << "the model's own clips are there too";
}

TEST_F(AnimationPoseTest, PingPongAndNormalisedTimeSampleTheClipWhereTheySay) {
  Animation& a = Soldier();
  a.Play("run");
  a.State("run")->wrapMode = WrapMode::PingPong;
  world.StepFrames(60);  // 1.0 s: back at 0.6 s of the clip
  // Ping-pong runs 0.8 s forwards and then back, so 1.0 s lands on 0.8 - 0.2 = 0.6 s, the key
  // where the left thigh is at 40.
  EXPECT_LT(Degrees(Rotation(a, "Thigh.L"), math::AngleAxis(40, axis::right)), 0.05f);
  a.State("run")->SetNormalizedTime(0.25f);
  // A quarter of 0.8 s is 0.2 s, the -40 key. The speed must be zero because the frame that
  // applies the new time would also advance it: at 200 degrees a second, 1/60 s moves the thigh
  // about 3.3 degrees, far beyond the tolerance.
  a.State("run")->speed = 0;
  world.StepFrames(1);
  EXPECT_LT(Degrees(Rotation(a, "Thigh.L"), math::AngleAxis(-40, axis::right)), 0.05f);
}

TEST_F(AnimationPoseTest, ACrossFadeBlendsTheTwoClipsAndEndsOnTheNewOne) {
  Animation& fading = Soldier();
  // Two plain soldiers serve as yardsticks, one staying on idle and one on run. They start their
  // clips at the same moments as the fading one, so all three stay in phase and their bones can be
  // compared directly.
  Animation& idle = Soldier({2, 0, 0});
  Animation& run = Soldier({4, 0, 0});
  for (Animation* a : {&fading, &idle, &run}) a->wrapMode = WrapMode::Loop;
  fading.Play("idle");
  idle.Play("idle");
  world.StepSeconds(0.5f);
  fading.CrossFade("run", 0.5f);
  run.Play("run");
  world.StepSeconds(0.25f);
  // Half of the 0.5 s fade has passed, so the new clip should weigh 0.25 / 0.5 = 0.5.
  EXPECT_NEAR(fading.State("run")->weight, 0.5f, 0.02f);
  for (const char* bone : {"Shoulder.L", "Thigh.L", "Spine"}) {
    float apart = Degrees(Rotation(idle, bone), Rotation(run, bone));
    // Bones that hardly differ between the clips would meet the half-way checks without any
    // blending, so the two poses must first be clearly apart.
    ASSERT_GT(apart, 5) << bone;
    // Being half the distance from both ends puts the blend in the middle of the arc; one check
    // alone would also accept a bone turned the same amount in another direction.
    EXPECT_NEAR(Degrees(Rotation(fading, bone), Rotation(idle, bone)), apart / 2, apart * 0.05f) << bone;
    EXPECT_NEAR(Degrees(Rotation(fading, bone), Rotation(run, bone)), apart / 2, apart * 0.05f) << bone;
  }
  EXPECT_NEAR(Bone(fading, "Hips").localPosition().y, (0.95f + Bone(run, "Hips").localPosition().y) / 2, 0.002f)
      << "idle leaves the hips at rest";
  // Brings the time since the fade began to 0.55 s, just past its 0.5 s, so idle must have dropped
  // out and run must hold the bones alone.
  world.StepSeconds(0.3f);
  EXPECT_FALSE(fading.IsPlaying("idle"));
  for (const char* bone : {"Shoulder.L", "Thigh.L", "Shin.R"})
    EXPECT_LT(Degrees(Rotation(fading, bone), Rotation(run, bone)), 0.05f) << bone;
}

TEST_F(AnimationPoseTest, AMixingTransformLimitsAClipToTheBonesBelowIt) {
  Animation& mixed = Soldier();
  Animation& run = Soldier({2, 0, 0});
  Animation& wave = Soldier({4, 0, 0});
  for (Animation* a : {&mixed, &run}) {
    a->State("run")->wrapMode = WrapMode::Loop;
    a->Play("run");
  }
  AnimationState& arm = *mixed.State("wave");
  // A layer above the run's, so that the wave takes over the bones it is limited to instead of
  // sharing them with the run.
  arm.layer = 1;
  arm.AddMixingTransform(Bone(mixed, "Shoulder.R"));
  mixed.Play("wave");
  wave.Play("wave");
  world.StepSeconds(0.7f);
  // The wave moves the spine as well. Unless the two clips disagree there, the later check that
  // the mixed spine follows the run would say nothing about the mixing transform.
  ASSERT_GT(Degrees(Rotation(wave, "Spine"), Rotation(run, "Spine")), 10) << "the wave turns the spine";
  for (const char* bone : {"Shoulder.R", "Forearm.R"})
    EXPECT_LT(Degrees(Rotation(mixed, bone), Rotation(wave, bone)), 0.05f) << bone << " waves";
  for (const char* bone : {"Spine", "Shoulder.L", "Thigh.L", "Shin.R"})
    EXPECT_LT(Degrees(Rotation(mixed, bone), Rotation(run, bone)), 0.05f) << bone << " runs";

  // Without recursion only the shoulder itself waves.
  arm.RemoveMixingTransform(Bone(mixed, "Shoulder.R"));
  // The recursive entry is taken out first; otherwise the forearm would still be covered through
  // it.
  arm.AddMixingTransform(Bone(mixed, "Shoulder.R"), false);
  mixed.Play("wave");
  wave.Play("wave");
  world.StepSeconds(0.2f);
  EXPECT_LT(Degrees(Rotation(mixed, "Shoulder.R"), Rotation(wave, "Shoulder.R")), 0.05f);
  EXPECT_GT(Degrees(Rotation(mixed, "Forearm.R"), Rotation(wave, "Forearm.R")), 5) << "the forearm stays where it was";
}

TEST_F(AnimationPoseTest, AHitBoxOnTheHeadFollowsTheHeadThroughAClip) {
  Animation& a = Soldier({0, 0, 5});
  Transform& head = Bone(a, "Head");
  SphereCollider& box = head.gameObject().AddComponent<SphereCollider>();
  box.center = {0, 0.13f, 0};
  box.radius = 0.14f;
  PhysicsWorld& physics = world.system<PhysicsWorld>();
  // Casts along +Z at x = 0 towards the soldier standing 5 m away. It is true only if what the ray
  // reports hitting is this very sphere, so a hit on something else counts as a miss.
  auto headHit = [&](float height) {
    auto hit = physics.Raycast({0, height, 0}, axis::forward, 20);
    return hit && hit->collider.get() == &box;
  };
  world.StepFrames(1);
  EXPECT_TRUE(headHit(1.72f));
  EXPECT_FALSE(headHit(1.2f));

  a.State("crouch")->wrapMode = WrapMode::ClampForever;
  a.Play("crouch");
  world.StepSeconds(1.0f);
  // Worked out from the bone itself, so the ray at this height tests that the collider went where
  // the bone did. With the centre below 1.35 and a radius of 0.14, the sphere's top is under 1.49,
  // which is why the ray at 1.72 must now miss.
  vec3 centre = head.TransformPoint(box.center);
  EXPECT_LT(centre.y, 1.35f) << "the head went down with the hips";
  EXPECT_FALSE(headHit(1.72f));
  EXPECT_TRUE(headHit(centre.y));
}

TEST(ModelSampling, AKeyCarriedFromTheLastSampleGivesWhatASearchFromTheStartGives) {
  TestWorld world;
  auto model = world.resources().LoadContent<Model>("resources/Models/Humanoid");
  ASSERT_TRUE(model && model->Clip("run"));
  // Forwards in small steps, a jump back, a jump far ahead, before the first key and past the last, and a
  // key carried over from a longer channel.
  const float times[] = {0, 0.01f, 0.19f, 0.2f, 0.21f, 0.39f, 0.05f, 0.75f, -1, 0.8f, 5, 0.4f, 0.4f, 0.1f};
  for (const ModelChannel& c : model->Clip("run")->channels) {
    // One key index is carried through all the times of a channel, so each sample starts from
    // where the previous one left it. It may speed up the search but must never change the result,
    // hence the exact comparison.
    std::uint32_t key = 0;
    for (float t : times) EXPECT_EQ(SampleChannel(c, t, key), SampleChannel(c, t)) << "node " << c.node << " at " << t;
    // An index this large stands for one left over from a channel with many more keys; the sampler
    // has to recover from it and still find the keys around 0.3 s.
    key = 1000;
    EXPECT_EQ(SampleChannel(c, 0.3f, key), SampleChannel(c, 0.3f)) << "a key from elsewhere";
  }
}

TEST_F(AnimationPoseTest, ABoneDestroyedWhileItsClipPlaysIsMadeAgainAndTheClipMovesTheNewOne) {
  Animation& a = Soldier();
  a.State("run")->wrapMode = WrapMode::Loop;
  a.Play("run");
  world.StepFrames(3);
  // Keys every 0.2 s: thigh 0, -40, 0, 40, 0. Destroyed at 0.05 s, looked at at 0.2 s.
  Ref<Transform> old(Bone(a, "Thigh.L"));
  world.Destroy(old->gameObject());
  world.StepFrames(1);
  // The Ref goes null once the bone is gone, which proves that the bone found next is a new one
  // and not the old one still alive.
  ASSERT_FALSE(old);
  Transform& made = Bone(a, "Thigh.L");
  ASSERT_NE(made.Find("Shin.L"), nullptr) << "what hung under it is made again too";
  // 3 + 1 + 8 frames make 12, or 0.2 s: the clip's clock ran on through the loss, and the new
  // thigh is on the -40 key.
  world.StepFrames(8);
  EXPECT_LT(Degrees(made.localRotation(), math::AngleAxis(-40, axis::right)), 0.05f);
  // Looking the bone up again must give the same transform: it is rebuilt once, not on every
  // lookup.
  EXPECT_EQ(&Bone(a, "Thigh.L"), &made);
}

TEST(ModelSampling, ARotationBlendedOverTheArcsFoundWhenReadIsTheBlendOfItsKeys) {
  TestWorld world;
  for (const char* path : {"resources/Models/Humanoid", "resources/Models/Characters/Zombie", "resources/Models/Characters/Mercenary"}) {
    auto model = world.resources().LoadContent<Model>(path);
    ASSERT_TRUE(model && !model->clips.empty()) << path;
    int withArcs = 0;
    for (const ModelClip& clip : model->clips)
      for (const ModelChannel& c : clip.channels) {
        if (c.arcs.empty()) continue;
        ++withArcs;
        // The copy keeps the same keys but loses its arcs, so sampling it has to work from the
        // keys alone and gives the value to compare with.
        ModelChannel plain = c;
        plain.arcs.clear();
        // Starts before the clip and ends after it to take in both clamped ends. The odd step
        // makes the samples fall at many different places between keys.
        for (float t = -0.05f; t <= clip.length + 0.05f; t += 0.0137f)
          EXPECT_EQ(SampleChannel(c, t), SampleChannel(plain, t)) << path << " " << clip.name << " node " << c.node << " at " << t;
      }
    // Guards the loop above, which would pass without comparing anything if no channel carried
    // arcs.
    EXPECT_GT(withArcs, 0) << path << ": the rotations of a read clip carry their arcs";
  }
}

TEST_F(AnimationPoseTest, TheBonesFollowTheClockWhereverItIsSetAndWhateverMovedThemBetweenFrames) {
  Animation& a = Soldier();
  a.State("run")->wrapMode = WrapMode::Loop;
  a.Play("run");
  world.StepFrames(12);
  // Keys every 0.2 s: thigh 0, -40, 0, 40, 0; the clock set back and forth with the clip held still.
  struct Case {
    float normalizedTime;
    float thighDegrees;
  };
  a.State("run")->speed = 0;
  // Fractions of 0.8 s: 0.75 is 0.6 s, on the 40 key; 0.125 is 0.1 s, half way to -40; 0.875 is
  // 0.7 s, half way from 40 back to 0, so 20. The order jumps both ways, so a key remembered from
  // the last frame is often the wrong one.
  for (const Case& c : {Case{0, 0}, Case{0.75f, 40}, Case{0.25f, -40}, Case{0.125f, -20}, Case{0.875f, 20}}) {
    a.State("run")->SetNormalizedTime(c.normalizedTime);
    world.StepFrames(1);
    EXPECT_LT(Degrees(Rotation(a, "Thigh.L"), math::AngleAxis(c.thighDegrees, axis::right)), 0.05f) << c.normalizedTime;
  }
  // A held clip sets a bone a script turned back where the clip has it.
  Bone(a, "Thigh.L").SetLocalRotation(math::AngleAxis(90, axis::up));
  // The clock still stands at 0.875 and does not move in the next frame. The clip must write its
  // pose all the same, 20 degrees and a hips height half way between 0.99 and 0.95, or the
  // script's changes would stay.
  Bone(a, "Hips").SetLocalPosition({0, 3, 0});
  world.StepFrames(1);
  EXPECT_LT(Degrees(Rotation(a, "Thigh.L"), math::AngleAxis(20, axis::right)), 0.05f);
  EXPECT_NEAR(Bone(a, "Hips").localPosition().y, 0.97f, 1e-4f);
}

// Two soldiers in the same place play the same clips; every bone of the first is read after each frame, as
// a renderer drawing it would, and none of the second's until the script ends. Then each bone of the second is
// where the first's is, read from the feet up (so a bone is first reached through one below it) and again.
TEST_F(AnimationPoseTest, ABoneNothingReadUntilNowIsWhereTheClipHasItTheMomentItIsRead) {
  struct Case {
    const char* name;
    std::function<void(Animation&, int frame)> script;  // before each frame
    int frames;
  };
  auto loop = [](Animation& a) { a.wrapMode = WrapMode::Loop; };
  const std::vector<Case> cases = {
      {"mid run", [&](Animation& a, int f) { if (f == 0) { loop(a); a.Play("run"); } }, 17},
      {"half way through a cross-fade",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("idle"); }
         if (f == 10) a.CrossFade("run", 0.5f);
       },
       25},
      {"a wave mixed onto the arm over a run",
       [&](Animation& a, int f) {
         if (f != 0) return;
         loop(a);
         a.Play("run");
         AnimationState& wave = *a.State("wave");
         wave.layer = 1;
         wave.AddMixingTransform(Bone(a, "Shoulder.R"));
         a.Play("wave");
       },
       21},
      {"a run followed by clips that move other bones",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("run"); }
         if (f == 9) a.Play("wave");
         if (f == 15) a.Play("crouch");
       },
       22},
      {"a clip stopped", [&](Animation& a, int f) { if (f == 0) { loop(a); a.Play("run"); } if (f == 11) a.Stop(); }, 20},
      {"an arm first read mid run, and the run going on",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("run"); }
         // The position is thrown away; reading it is the point. It makes the otherwise unread
         // soldier pose one arm mid-run while the rest of its bones stay unread.
         if (f == 9) Bone(a, "Forearm.L").position();
       },
       19},
      {"a run, another clip, and the run again",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("run"); }
         if (f == 8) a.Play("crouch");
         if (f == 14) a.Play("run");
       },
       23},
      {"the clips destroyed mid run",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("run"); }
         // The component is gone after this, so the script must not touch it in later frames. The
         // bones outlive it and must show the pose the clips last gave them.
         if (f == 13) world.Destroy(a);
       },
       18},
      {"a script moving the hips between frames",
       [&](Animation& a, int f) {
         if (f == 0) { loop(a); a.Play("crouch"); }
         // Frame 7 is the last of 8, so a single step lies between the script's move and the
         // comparison.
         if (f == 7) Bone(a, "Hips").SetLocalPosition({0.3f, 2, 0});
       },
       8},
  };
  for (const Case& c : cases) {
    Animation& drawn = Soldier({1, 0, 2});
    Animation& unread = Soldier({1, 0, 2});
    // Taken now: a script may destroy the clips' component, and the soldiers go at the end either way.
    GameObject& drawnSoldier = drawn.gameObject();
    GameObject& unreadSoldier = unread.gameObject();
    const Model& model = *drawn.GetComponent<MeshRenderer>()->model;
    // Bones come in the order of the model's nodes, so index i means the same bone in both lists
    // and in model.nodes.
    auto bones = [&](Animation& a) {
      std::vector<Transform*> all;
      for (const ModelNode& n : model.nodes) all.push_back(&Bone(a, n.name.c_str()));
      return all;
    };
    std::vector<Transform*> seen = bones(drawn), lagging = bones(unread);
    for (int f = 0; f < c.frames; ++f) {
      c.script(drawn, f);
      c.script(unread, f);
      world.StepFrames(1);
      // The matrix is dropped on purpose: asking for it is what brings this soldier's bones up to
      // date each frame, the way drawing would.
      for (Transform* b : seen) b->localToWorldMatrix();
    }
    // The unsigned index is tested before it is lowered, so the body sees the last bone first and
    // bone 0 last, without wrapping round.
    for (size_t i = lagging.size(); i-- > 0;)
      EXPECT_EQ(lagging[i]->localToWorldMatrix(), seen[i]->localToWorldMatrix()) << c.name << ": " << model.nodes[i].name;
    for (size_t i = 0; i < lagging.size(); ++i) {
      EXPECT_EQ(lagging[i]->localRotation(), seen[i]->localRotation()) << c.name << ": " << model.nodes[i].name;
      EXPECT_EQ(lagging[i]->localPosition(), seen[i]->localPosition()) << c.name << ": " << model.nodes[i].name;
    }
    world.Destroy(drawnSoldier);
    world.Destroy(unreadSoldier);
    world.StepFrames(1);
  }
}

// Something put in a hand mid-clip (a weapon) and a ragdoll taking the pose of a body nobody drew both find the
// bones where the clip has them that frame.
TEST_F(AnimationPoseTest, WhatTakesHoldOfAnUnreadBoneMidClipFindsItPosedThatFrame) {
  Animation& drawn = Soldier({0, 0, 3});
  Animation& unread = Soldier({0, 0, 3});
  for (Animation* a : {&drawn, &unread}) {
    a->wrapMode = WrapMode::Loop;
    a->Play("run");
  }
  Transform& seenHand = Bone(drawn, "Forearm.R");
  for (int f = 0; f < 13; ++f) {
    world.StepFrames(1);
    seenHand.localToWorldMatrix();
  }
  GameObject& gun = world.CreateObject("Gun");
  // Attaching to the bone is the first use anyone makes of the unread soldier's forearm, 13 frames
  // into the run. The gun's own offset is set afterwards, relative to that bone.
  gun.transform().SetParent(&Bone(unread, "Forearm.R"), false);
  gun.transform().SetLocalPosition({0, -0.1f, 0.2f});
  auto held = [&](int frame) {
    EXPECT_EQ(gun.transform().parent()->localToWorldMatrix(), seenHand.localToWorldMatrix()) << frame;
    EXPECT_LT(glm::distance(gun.transform().position(), seenHand.TransformPoint({0, -0.1f, 0.2f})), 1e-5f) << frame;
  };
  held(-1);  // as soon as it is held
  for (int f = 0; f < 7; ++f) {
    world.StepFrames(1);
    held(f);
  }

  Animation& watched = Soldier({4, 0, 0});
  Animation& dying = Soldier({4, 0, 0});
  for (Animation* a : {&watched, &dying}) {
    a->wrapMode = WrapMode::Loop;
    a->Play("run");
  }
  const Model& model = *watched.GetComponent<MeshRenderer>()->model;
  for (int f = 0; f < 19; ++f) {
    world.StepFrames(1);
    for (const ModelNode& n : model.nodes) Bone(watched, n.name.c_str()).localToWorldMatrix();
  }
  auto template_ = world.resources().LoadContent<Template>("resources/Models/HumanoidRagdoll");
  Ragdoll& ragdoll = *world.Instantiate(*template_, vec3(4, 0, 0), kIdentity).GetComponent<Ragdoll>();
  // Nothing in the test has read the dying soldier's bones in 19 frames, so the ragdoll must get
  // them posed at this moment. The watched twin, at the same place and time, tells where they
  // belong.
  ragdoll.TakePose(dying.transform(), vec3(0));
  for (size_t i = 0; i < ragdoll.bones.size(); ++i) {
    Transform& from = Bone(watched, ragdoll.bones[i].bone.c_str());
    EXPECT_LT(glm::distance(ragdoll.Bone(static_cast<int>(i))->position(), from.position()), 1e-5f) << ragdoll.bones[i].bone;
    EXPECT_LT(Degrees(ragdoll.Bone(static_cast<int>(i))->rotation(), from.rotation()), 0.01f) << ragdoll.bones[i].bone;
  }
}

}  // namespace
}  // namespace platform
