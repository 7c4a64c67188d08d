/*
 * Tests what a player sees and hears: animation clips with their layers, fades and queues, audio
 * sources and the record of what they played, the choice of main camera and its projection, and
 * particle systems. Each test makes its own world and moves time by stepping it, so clip lengths
 * can be set against frames of 1/60 s. Checks are often placed just before and just after the
 * moment something should end.
 */
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/presentation.h"
#include "platform/test_world.h"

using namespace platform;

namespace {

// Gives one clip that loops, two that end by themselves and one that holds its end, all on the
// same layer until a test moves them. The component belongs to the world, so the reference is good
// only while the world and the object live.
Animation& Animated(TestWorld& world) {
  auto& anim = world.CreateObject("weapon").AddComponent<Animation>();
  anim.AddClip({"Idle", 1.0f, WrapMode::Loop});
  anim.AddClip({"Fire", 0.3f, WrapMode::Once});
  anim.AddClip({"TakeIn", 0.5f, WrapMode::Once});
  anim.AddClip({"Aim", 0.2f, WrapMode::ClampForever});
  return anim;
}

TEST(AnimationPlayback, OnceClipsEndAfterTheirLengthOverTheSpeed) {
  TestWorld world;
  auto& anim = Animated(world);
  anim.Play("Fire");
  world.StepFrames(17);  // 0.283 s
  EXPECT_TRUE(anim.IsPlaying("Fire"));
  // Nineteen frames are 0.317 s, just past the clip's 0.3 s.
  world.StepFrames(2);
  EXPECT_FALSE(anim.IsPlaying("Fire"));
  // The speed is set on the clip's state before Play, and the playback that follows uses it: 0.3 /
  // 0.5 = 0.6 s.
  anim.State("Fire")->speed = 0.5f;
  anim.Play("Fire");
  world.StepSeconds(0.5f);
  EXPECT_TRUE(anim.IsPlaying("Fire")) << "half speed takes 0.6 s";
  // Half a second at half speed is 0.25 s of the clip's own time.
  EXPECT_NEAR(anim.State("Fire")->normalizedTime(), 0.25f / 0.3f, 0.02f);
}

TEST(AnimationPlayback, LoopAndClampKeepPlayingAndPlayStopsTheLayer) {
  TestWorld world;
  auto& anim = Animated(world);
  anim.Play("Idle");
  world.StepSeconds(3.0f);
  EXPECT_TRUE(anim.IsPlaying("Idle"));
  anim.Play("Aim");
  EXPECT_FALSE(anim.IsPlaying("Idle"));
  world.StepSeconds(1.0f);
  EXPECT_TRUE(anim.IsPlaying("Aim"));
  // A full second is five lengths of this 0.2 s clip, but the time is held at the end, so it reads
  // 1 and not 5.
  EXPECT_FLOAT_EQ(anim.State("Aim")->normalizedTime(), 1.0f);
  EXPECT_EQ(anim.current()->name, "Aim");
}

TEST(AnimationPlayback, CrossFadeFadesOthersOutAndQueuedClipsWait) {
  TestWorld world;
  auto& anim = Animated(world);
  anim.Play("Idle");
  anim.CrossFade("Fire", 0.1f);
  EXPECT_TRUE(anim.IsPlaying("Idle")) << "still fading out";
  // Long enough to finish the 0.1 s fade, yet only half of Fire's 0.3 s, so the one clip is gone
  // and the other still runs.
  world.StepSeconds(0.15f);
  EXPECT_FALSE(anim.IsPlaying("Idle"));
  EXPECT_TRUE(anim.IsPlaying("Fire"));
  anim.CrossFadeQueued("TakeIn", 0);
  EXPECT_FALSE(anim.IsPlaying("TakeIn"));
  // Brings Fire to 0.35 s, past its end, which lets the queued clip start; TakeIn lasts 0.5 s and
  // so is still running here.
  world.StepSeconds(0.2f);
  EXPECT_FALSE(anim.IsPlaying("Fire"));
  EXPECT_TRUE(anim.IsPlaying("TakeIn"));
  EXPECT_FALSE(anim.Play("NoSuchClip"));
}

TEST(AnimationPlayback, QueuedClipsWaitEachForItsOwnLayerAndStopsOrPlaysLetThemGo) {
  TestWorld world;
  auto& anim = Animated(world);
  anim.AddClip({"Lean", 0.25f, WrapMode::Once});
  // Aim and Lean move to layer 1 while Fire and TakeIn stay where they were, so each layer has one
  // playing clip and one waiting for it.
  anim.State("Aim")->layer = 1;
  anim.State("Lean")->layer = 1;
  anim.Play("Fire");
  anim.Play("Aim");  // holds its end for ever
  anim.CrossFadeQueued("TakeIn", 0);
  anim.PlayQueued("Lean");
  world.StepSeconds(0.4f);
  EXPECT_TRUE(anim.IsPlaying("TakeIn")) << "Fire ended";
  EXPECT_FALSE(anim.IsPlaying("Lean")) << "Aim still plays on its layer";
  world.StepSeconds(1);
  EXPECT_FALSE(anim.IsPlaying("Lean"));
  anim.Stop("Aim");
  world.StepFrames(1);
  EXPECT_TRUE(anim.IsPlaying("Lean"));
  world.StepSeconds(0.5f);
  EXPECT_FALSE(anim.IsPlaying("Lean")) << "it ran once";

  // Playing a clip of the layer drops what waited on it.
  anim.Play("Aim");
  anim.PlayQueued("Lean");
  anim.Play("Aim");
  anim.Stop("Aim");
  // Shorter than Lean's 0.25 s, so a Lean that started after all would still be playing and be
  // noticed.
  world.StepSeconds(0.2f);
  EXPECT_FALSE(anim.IsPlaying("Lean"));
}

TEST(AudioPlayback, SourcesPlayForTheClipLengthAndAreRecordedWhereTheyPlayed) {
  TestWorld world;
  AudioClip clip;
  clip.length = 0.5f;
  auto& o = world.CreateObject("speaker");
  o.transform().SetPosition({3, 0, 4});
  auto& source = o.AddComponent<AudioSource>();
  source.volume = 0.8f;
  source.clip = Ref<AudioClip>(clip);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // This step and the next one, 0.45 s and 0.55 s in all, lie on either side of the clip's 0.5 s.
  world.StepSeconds(0.45f);
  EXPECT_TRUE(source.isPlaying());
  world.StepSeconds(0.1f);
  EXPECT_FALSE(source.isPlaying());
  source.loop = true;
  source.Play();
  world.StepSeconds(2.0f);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.mute = true;
  // Muting does not keep a sound out of the record: it is entered with volume 0, where 0.8 * 0.5
  // would give 0.4.
  source.PlayOneShot(clip, 0.5f);
  const auto& played = world.system<AudioSystem>().played();
  // Two calls of Play and one one-shot; the loop went round about four times in its 2 s but counts
  // as one entry.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(played[0].position.x, 3.0f);
  EXPECT_TRUE(played[2].oneShot);
  EXPECT_FLOAT_EQ(played[2].volume, 0.0f) << "muted";
}

TEST(AudioPlayback, ALongGameOfShortSoundsKeepsTheRecordSmallAndTheLoopsPlaying) {
  TestWorld world;
  AudioClip step, music;
  step.length = 0.05f;
  music.length = 30;
  auto& band = world.CreateObject("band").AddComponent<AudioSource>();
  band.clip = Ref<AudioClip>(music);
  band.loop = true;
  band.Play();
  auto& feet = world.CreateObject("feet").AddComponent<AudioSource>();
  feet.clip = Ref<AudioClip>(step);
  auto& system = world.system<AudioSystem>();
  // A crowd's footsteps: more one-shots within a few seconds than the record keeps.
  for (int frame = 0; frame < 600; ++frame) {
    // 20 sounds in each of 600 frames make 12000, more than the 8192 entries allowed below, so old
    // ones must have been dropped by then.
    for (int i = 0; i < 20; ++i) feet.PlayOneShot(step);
    world.Step(1 / 60.f);
  }
  EXPECT_LE(system.played().size(), 2u * 4096u);
  // The music is the oldest entry, so dropping entries by age alone would have lost it.
  EXPECT_TRUE(band.isPlaying()) << "the music started first is still heard";
  // Outlasts the 0.05 s steps, so that only the music is left when the next step starts.
  world.StepSeconds(0.1f);
  feet.Play();
  EXPECT_TRUE(feet.isPlaying());
  EXPECT_EQ(system.playing().size(), 2u) << "the music and the last step";
  band.Stop();
  EXPECT_FALSE(band.isPlaying());
  EXPECT_EQ(system.playing().size(), 1u);
}

TEST(Cameras, TheMainCameraIsTheEnabledOneTaggedSoAndProjectsOntoTheScreen) {
  TestWorld world;
  EXPECT_FALSE(Camera::main(world));
  // Enabled but without the tag, this camera must never be picked, even while the tagged one is
  // off.
  auto& other = world.CreateObject("overview").AddComponent<Camera>();
  auto& eyes = world.CreateObject("eyes");
  eyes.SetTag("MainCamera");
  auto& cam = eyes.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world).get(), &cam);
  cam.SetEnabled(false);
  EXPECT_FALSE(Camera::main(world));
  cam.SetEnabled(true);
  (void)other;
  // A menu's camera switched on over the view takes the screen while it is on, whatever the order.
  auto& menu = world.CreateObject("menu view");
  menu.SetTag("MainCamera");
  // The greater depth wins over the cameras made before and after this one.
  menu.AddComponent<Camera>().depth = 1;
  auto& later = world.CreateObject("later eyes");
  later.SetTag("MainCamera");
  later.AddComponent<Camera>();
  EXPECT_EQ(&Camera::main(world)->gameObject(), &menu);
  menu.SetActive(false);
  EXPECT_EQ(Camera::main(world).get(), &cam) << "the first of equal depth";

  world.screen() = {800, 600};
  // A point straight ahead lands in the middle of the 800 by 600 screen, and z carries its
  // distance in front of the camera.
  vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam.WorldToScreenPoint({1, 1, 10}).x, 400) << "right of centre is right on screen";
  EXPECT_GT(cam.WorldToScreenPoint({1, 1, 10}).y, 300) << "above is up on screen";
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
  // The way back: the middle pixel gives a ray along +Z, which is forward for a camera that was
  // never turned.
  Ray ray = cam.ScreenPointToRay({400, 300});
  EXPECT_NEAR(ray.direction.z, 1, 1e-4);
}

TEST(Particles, PlayOnEnableAndEndAfterTheirDurationUnlessLooping) {
  TestWorld world;
  auto& o = world.CreateObject("flash");
  // The object is inactive while loop and duration are set, so the playback that starts on
  // enabling already uses them.
  o.SetActive(false);
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.loop = false;
  ps.duration = 0.1f;
  o.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  world.StepSeconds(0.15f);
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  // One start came from enabling the object and one from the call to Play.
  EXPECT_EQ(ps.playCount(), 2);
}

}  // namespace
