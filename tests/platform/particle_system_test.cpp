/*
 * Drives particle systems in a test world and checks how many particles live, where they fly and
 * how they look. Most tests take a quiet emitter, set its fields while its object is switched off,
 * then switch it on or call Emit and step the world's time. Expected numbers follow from rate,
 * speed and elapsed time, with tolerances for the frame steps. The last test uses the game's own
 * effect templates instead, and reads the audio system's record of played clips as well.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/particle_system.h"
#include "platform/resources.h"
#include "platform/test_world.h"

using namespace platform;

namespace {

// The object is switched off before the component is added, so a test can set fields before the
// system starts to play. Life is fixed at 1 s and speed at 2, and with a rate of 0 particles come
// only from bursts or Emit.
ParticleSystem& Emitter(TestWorld& world, const char* name = "emitter") {
  auto& o = world.CreateObject(name);
  o.SetActive(false);
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.startLifetime = {1, 1};
  ps.startSpeed = {2, 2};
  ps.rateOverTime = 0;
  return ps;
}

int Alive(GameObject& root) {
  int n = 0;
  for (const auto& ps : root.GetComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
  return n;
}

TEST(ParticleEmission, BurstsFireEachCycleAndTheRateFillsBetween) {
  TestWorld world;
  auto& ps = Emitter(world);
  ps.duration = 1;
  ps.bursts = {{0, 5}, {0.5f, 3}};
  ps.rateOverTime = 10;
  ps.startLifetime = {10, 10};
  ps.gameObject().SetActive(true);
  EXPECT_EQ(ps.particleCount(), 5) << "the burst at 0 shows in the frame it plays";
  world.StepSeconds(0.6f);
  // Both bursts have fired and 0.6 s at 10 a second adds 6, making 14. Lives of 10 s mean none has
  // died yet.
  EXPECT_NEAR(ps.particleCount(), 5 + 3 + 6, 1);
  world.StepSeconds(0.5f);
  // At 1.1 s the rate has made 11 and the second cycle has repeated its burst of 5 at 1.0; its
  // burst of 3 is due only at 1.5.
  EXPECT_NEAR(ps.particleCount(), 5 + 3 + 11 + 5, 1) << "a looping cycle bursts again";

  ps.maxParticles = ps.particleCount();
  int before = ps.emitted();
  ps.Emit(4);
  EXPECT_EQ(ps.emitted(), before + 4) << "emission is counted";
  EXPECT_EQ(ps.particleCount(), ps.maxParticles) << "but no more live than the cap";
}

TEST(ParticleEmission, AFinishedOrStoppedSystemLetsItsParticlesLiveOutTheirLives) {
  TestWorld world;
  auto& ps = Emitter(world);
  ps.loop = false;
  ps.duration = 0.2f;
  ps.rateOverTime = 50;
  ps.gameObject().SetActive(true);
  world.StepSeconds(0.5f);
  int made = ps.emitted();
  // 50 a second for 0.2 s gives 10, although 0.5 s have passed.
  EXPECT_NEAR(made, 10, 1) << "emission ends with the duration";
  EXPECT_EQ(ps.particleCount(), made);
  world.StepSeconds(0.8f);
  EXPECT_EQ(ps.particleCount(), 0) << "all lived one second";

  ps.loop = true;
  ps.Play();
  world.StepSeconds(0.5f);
  ps.Stop();
  int live = ps.particleCount();
  EXPECT_GT(live, 0);
  // The oldest particle is now about 0.7 s old, short of its 1 s life, so the count can change
  // only if something is still emitted.
  world.StepSeconds(0.2f);
  EXPECT_EQ(ps.particleCount(), live) << "stopping emits no more and keeps what lives";
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleMotion, WorldParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
  TestWorld world;
  auto& local = Emitter(world, "local");
  auto& free = Emitter(world, "world");
  free.simulationSpace = ParticleSpace::World;
  for (ParticleSystem* ps : {&local, &free}) {
    // No spread and no radius: the particle leaves the exact origin straight along forward, so its
    // place can be foretold.
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->gameObject().SetActive(true);
    ps->Emit(1);
    // Moved after emitting, which is what tells the spaces apart. Local positions need
    // TransformPoint to reach the world, while those of the other system are world positions
    // already.
    ps->transform().SetPosition({10, 0, 0});
  }
  world.StepSeconds(0.5f);
  EXPECT_NEAR(local.transform().TransformPoint(local.particles()[0].position).x, 10, 1e-3);
  EXPECT_NEAR(local.transform().TransformPoint(local.particles()[0].position).z, 1, 0.05) << "flies along forward";
  EXPECT_NEAR(free.particles()[0].position.x, 0, 1e-3) << "emitted at the origin, stays there";
  EXPECT_NEAR(free.particles()[0].position.z, 1, 0.05);
}

TEST(ParticleMotion, GravityAndDragShapeTheFlightAndAnEmitterTurnedUpEmitsUpwards) {
  TestWorld world;
  auto& ps = Emitter(world);
  ps.simulationSpace = ParticleSpace::World;
  ps.shapeAngle = 30;
  ps.gameObject().SetActive(true);
  // Turns forward, +z, to point along +y.
  ps.transform().SetRotation(math::Euler(-90, 0, 0));  // as the impact effects face the struck surface's normal
  ps.Emit(50);
  // At the cone's edge the upward speed is 2 * cos 30° = 1.73, just above the bound of 1.7.
  for (const Particle& p : ps.particles()) EXPECT_GT(p.velocity.y, 2 * 0.85f) << "within 30 degrees of up";

  ps.Clear();
  ps.shapeAngle = 0;
  ps.gravityModifier = 1;
  ps.Emit(1);
  world.StepSeconds(0.5f);
  EXPECT_NEAR(ps.particles()[0].velocity.y, 2 - 9.81f * 0.5f, 0.1f);

  ps.Clear();
  ps.gravityModifier = 0;
  ps.drag = 1;
  ps.Emit(1);
  world.StepSeconds(0.5f);
  // Drag of 1 over 0.5 s leaves about e^-0.5 = 0.61 of the speed, near 1.21, between the bounds of
  // 1.1 and 1.3.
  EXPECT_LT(ps.particles()[0].velocity.y, 2 * 0.65f) << "drag slows it";
  EXPECT_GT(ps.particles()[0].velocity.y, 2 * 0.55f);
}

TEST(ParticleLooks, ColourAndSizeFollowTheirKeysOverEachLife) {
  TestWorld world;
  auto& ps = Emitter(world);
  ps.color = {1, 0.5f, 0, 1};
  ps.startSize = {2, 2};
  Particle p;
  p.lifetime = 2;
  p.size = 2;
  p.age = 1;
  EXPECT_EQ(ps.ColorOf(p), ps.color) << "no keys keep the start colour";
  EXPECT_EQ(ps.SizeOf(p), 2);
  // Keys are spread evenly over the life and multiply the start values. At half life the size is 2
  // * 2 = 4; at age 1.5 of 2 alpha lies midway between 0.5 and 0, so 0.25.
  ps.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {0, 0, 0, 0}};
  ps.sizeOverLifetime = {1, 3};
  Color half = ps.ColorOf(p);
  EXPECT_FLOAT_EQ(half.g, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 0.5f) << "the middle key at half life";
  EXPECT_FLOAT_EQ(ps.SizeOf(p), 4);
  p.age = 1.5f;
  EXPECT_FLOAT_EQ(ps.ColorOf(p).a, 0.25f);
  p.age = 5;
  EXPECT_FLOAT_EQ(ps.SizeOf(p), 6) << "held at the last key";
}

TEST(ParticleEffects, PlayStartsChildSystemsOnceAndTheGameEffectsEmitWhereTheyAreMade) {
  TestWorld world;
  auto explosion = world.resources().LoadContent<Template>("templates/weapons/Explosion");
  ASSERT_TRUE(explosion);
  auto& blast = world.Instantiate(*explosion, {0, 1, 0}, quat(1, 0, 0, 0));
  EXPECT_EQ(Alive(blast), 0) << "the explosion waits to be set off";
  blast.GetComponent<ParticleSystem>()->Play();
  int all = Alive(blast);
  int bursts = 0;
  for (const auto& ps : blast.GetComponentsInChildren<ParticleSystem>()) {
    EXPECT_GT(ps->particleCount(), 0) << ps->gameObject().name() << " plays with the explosion";
    // Only bursts due at time 0 count, as no frame has been stepped since Play. A child started
    // twice would make more live than this sum.
    for (const ParticleBurst& b : ps->bursts) bursts += b.time <= 0 ? b.count : 0;
  }
  EXPECT_EQ(all, bursts) << "each child burst once";

  for (const char* surface : {"Concrete", "Metal", "Wood", "Dirt", "Grass", "Flesh"}) {
    auto impact = world.resources().LoadContent<Template>(std::string("templates/impacts/") + surface);
    ASSERT_TRUE(impact) << surface;
    // Empties the record so that the check below hears only this surface's impact.
    world.system<AudioSystem>().ClearRecord();
    // Turns up onto +x, the normal of the struck surface, so after a few frames every particle
    // must have x above 5.
    auto& made = world.Instantiate(*impact, {5, 0, 0}, math::FromToRotation(axis::up, {1, 0, 0}));
    EXPECT_GT(Alive(made), 0) << surface << " bursts when it is made";
    // a struck body sounds through the bullet's own hit sound
    const auto& heard = world.system<AudioSystem>().played();
    if (std::string(surface) != "Flesh") {
      EXPECT_TRUE(heard.size() == 1 && heard[0].clipName == surface) << surface << " sounds of itself where it is struck";
    }
    world.StepFrames(3);
    for (const auto& ps : made.GetComponentsInChildren<ParticleSystem>())
      for (const Particle& p : ps->particles())
        EXPECT_GT(p.position.x, 5) << surface << " flies off the struck surface, along its normal";
  }
}

}  // namespace
