#pragma once
// Particle effects: emission by rate and bursts, simulation of each particle's
// motion, colour and size over its life. The simulation runs headless too; the
// desktop renderer draws the live particles as camera-facing billboards.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/math.h"
#include "platform/random.h"

namespace platform {

// Where new particles start and which way they fly, around the emitter's forward (+Z) axis.
enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
// Local particles move with their emitter; world ones stay where they were emitted.
enum class ParticleSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };
// Stretched particles are drawn as streaks along their velocity (rain, tracers).
enum class ParticleRender { Billboard, Stretched };

struct ParticleBurst {
  float time = 0;  // seconds into each emission cycle
  int count = 10;
  static void Describe(TypeInfo<ParticleBurst>& t);
};

struct Particle {
  vec3 position{0};  // in the system's space
  vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;  // radians about the view axis
};

class ParticleSystem : public Behaviour {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;  // seconds of emission when not looping
  Color color = Color::White();

  vec2 startLifetime{0.5f, 1.0f};  // seconds, lowest and highest
  vec2 startSpeed{1, 2};           // metres per second
  vec2 startSize{0.2f, 0.3f};      // metres
  float rateOverTime = 10;         // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  int maxParticles = 500;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;                  // degrees off the axis, for cones
  float shapeRadius = 0.05f;              // metres from the emitter's centre, for cones and spheres
  vec3 shapeBox{1, 1, 1};                 // metres, for boxes
  float gravityModifier = 0;              // times the world's gravity; negative rises
  float drag = 0;                         // share of the speed lost per second
  ParticleSpace simulationSpace = ParticleSpace::Local;
  // Multiply the start colour and size from birth to death, keys spread evenly; empty keeps them.
  std::vector<Color> colorOverLifetime;
  std::vector<float> sizeOverLifetime;
  Ref<Texture> texture;  // none draws a soft round spot
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleRender renderMode = ParticleRender::Billboard;
  float lengthScale = 0.05f;  // for streaks: metres of length per metre per second of speed

  static void Describe(TypeInfo<ParticleSystem>& t);
  // Starts an emission cycle (bursts fire again); particles of this and child systems.
  void Play();
  // Ends emission here and in child systems; live particles finish their lives.
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const;
  int emitted() const { return emitted_; }
  int playCount() const { return plays_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // A particle's colour and size at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void PlayHere();
  void StopHere();
  void EmitOne();
  void Simulate(float dt);

  bool playing_ = false;
  double startedAt_ = 0;
  double cycleTime_ = 0;  // seconds into the current emission cycle
  double rateCarry_ = 0;  // fraction of a particle owed by the rate
  int emitted_ = 0;
  int plays_ = 0;
  std::vector<Particle> particles_;
  // Its own numbers, so effects leave the game's random sequence as it is.
  Random random_;
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::ParticleShape, "Cone", "Sphere", "Hemisphere", "Box");
PLATFORM_ENUM_NAMES(platform::ParticleSpace, "Local", "World");
PLATFORM_ENUM_NAMES(platform::ParticleBlend, "Alpha", "Additive");
PLATFORM_ENUM_NAMES(platform::ParticleRender, "Billboard", "Stretched");
