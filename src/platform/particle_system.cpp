/*
 * Simulates an emitter and its particles once per frame. LateUpdate first ages and moves the live
 * particles, then emits those that the bursts and the rate owe, so a new particle first moves on
 * the next frame. PlayHere resets the cycle clock and the rate's remainder, while StopHere only
 * ends emission and lets live particles run out. Colour and size over life are worked out on
 * request from a particle's age, not stored.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace platform {

namespace {

constexpr float kGravity = -9.81f;

// The value of evenly spread keys at `t` in 0..1.
template <class T>
T Keyed(const std::vector<T>& keys, float t) {
  // Keys must not be empty. A single key returns here because size() - 2 below would wrap around.
  if (keys.size() == 1) return keys[0];
  float at = math::Clamp01(t) * static_cast<float>(keys.size() - 1);
  // Capped at the second-last key so that t = 1 still has a right-hand neighbour, with f = 1. With
  // three keys, t = 0.75 gives at = 1.5, so i = 1 and f = 0.5.
  size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
  float f = at - static_cast<float>(i);
  if constexpr (std::is_same_v<T, Color>) {
    const Color &a = keys[i], &b = keys[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
  } else {
    return keys[i] + (keys[i + 1] - keys[i]) * f;
  }
}

// Accepts the bounds in either order.
float Between(Random& random, vec2 range) { return random.Range(std::min(range.x, range.y), std::max(range.x, range.y)); }

}  // namespace

void ParticleBurst::Describe(TypeInfo<ParticleBurst>& t) {
  t.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("color", &ParticleSystem::color)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("shape", &ParticleSystem::shape)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("shapeBox", &ParticleSystem::shapeBox)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("drag", &ParticleSystem::drag)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .field("texture", &ParticleSystem::texture)
      .field("blend", &ParticleSystem::blend)
      .field("renderMode", &ParticleSystem::renderMode)
      .field("lengthScale", &ParticleSystem::lengthScale);
}

void ParticleSystem::OnEnable() {
  // Each system plays itself on enable, so children are not played twice.
  if (playOnAwake && !playing_) PlayHere();
}

void ParticleSystem::Play() {
  // Calls PlayHere rather than Play, which would search the children of every child again.
  for (const auto& system : gameObject().GetComponentsInChildren<ParticleSystem>()) system->PlayHere();
}

void ParticleSystem::Stop() {
  for (const auto& system : gameObject().GetComponentsInChildren<ParticleSystem>()) system->StopHere();
}

// Restarts the timing but keeps particles that are still alive from an earlier play.
void ParticleSystem::PlayHere() {
  playing_ = true;
  startedAt_ = world().time().timeAsDouble();
  cycleTime_ = 0;
  rateCarry_ = 0;
  ++plays_;
  // plays_ has just gone up, so two plays within one frame still get different seeds.
  random_.Seed(world().time().frameCount() * 2654435761u + static_cast<uint64_t>(plays_));
  // Bursts due at the start show in the frame Play was called.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::StopHere() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  // Reads the clock itself, so a one-shot system can report its end before LateUpdate clears
  // playing_.
  return loop || gameObject().world().time().timeAsDouble() < startedAt_ + duration;
}

void ParticleSystem::Clear() {
  // Emission goes on if the system is playing; only the particles and their count are reset.
  particles_.clear();
  emitted_ = 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Counted before the limit check, so emitted_ includes particles dropped because maxParticles
  // was reached.
  ++emitted_;
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& random = random_;
  vec3 direction{0, 0, 1}, start{0};
  switch (shape) {
    case ParticleShape::Cone: {
      // Uniform over the cone's cap, from a disc of the shape's radius.
      float spread = glm::radians(math::Clamp(shapeAngle, 0.0f, 180.0f));
      // Equal steps in z cover equal areas of a sphere, so directions do not bunch up around the
      // axis. An angle of 0 gives z = 1, straight ahead.
      float z = random.Range(std::cos(spread), 1.0f), around = random.Range(0.0f, 6.2831853f);
      float side = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {side * std::cos(around), side * std::sin(around), z};
      // The square root evens out the disc, whose area grows with r squared. Sharing `around` with
      // the direction makes particles lean outward from where they start.
      float r = shapeRadius * std::sqrt(random.Value());
      start = {r * std::cos(around), r * std::sin(around), 0};
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
      direction = random.OnUnitSphere();
      // Folds the rear half forward, keeping the directions evenly spread.
      if (shape == ParticleShape::Hemisphere) direction.z = std::fabs(direction.z);
      start = direction * (shapeRadius * random.Value());
      break;
    case ParticleShape::Box:
      start = {random.Range(-0.5f, 0.5f) * shapeBox.x, random.Range(-0.5f, 0.5f) * shapeBox.y,
               random.Range(-0.5f, 0.5f) * shapeBox.z};
      break;
  }
  Particle p;
  p.velocity = direction * Between(random, startSpeed);
  p.position = start;
  if (simulationSpace == ParticleSpace::World) {
    p.position = transform().TransformPoint(start);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(Between(random, startLifetime), 0.001f);
  p.size = Between(random, startSize);
  p.rotation = random.Range(0.0f, 6.2831853f);
  particles_.push_back(p);
}

void ParticleSystem::LateUpdate() {
  float dt = world().time().deltaTime();
  // Runs before the playing_ test so that particles finish their lives after a stop.
  Simulate(dt);
  if (!playing_) return;
  if (!loop && cycleTime_ >= duration) {
    playing_ = false;
    return;
  }
  // A burst fires when before < time <= after, so frames that meet exactly at its time do not fire
  // it twice.
  double before = cycleTime_, after = cycleTime_ + dt;
  // Keeps the fmod divisor above zero when duration is 0.
  double length = std::max(duration, 0.001f);
  // A burst fires when the cycle passes its time; those at 0 fire when a cycle starts.
  for (const ParticleBurst& b : bursts)
    if (b.time > 0 && before < b.time && after >= b.time) Emit(b.count);
  rateCarry_ += rateOverTime * dt;
  // Only whole particles are emitted and the rest carries over. At 10 per second and dt = 0.25,
  // 2.5 are due: 2 go out, and the next frame has 3.
  int due = static_cast<int>(rateCarry_);
  rateCarry_ -= due;
  Emit(due);
  cycleTime_ = after;
  if (loop && cycleTime_ >= length) {
    // Keeps the overshoot so cycles do not drift: with a length of 1, a time of 1.25 continues at
    // 0.25.
    cycleTime_ = std::fmod(cycleTime_, length);
    for (const ParticleBurst& b : bursts)
      if (b.time <= 0) Emit(b.count);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (particles_.empty() || dt <= 0) return;
  vec3 gravity{0, kGravity * gravityModifier, 0};
  // Local particles fall along the world's down, seen from the emitter.
  if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  // With drag 2 and dt 0.25 half the speed stays. The floor at 0 stops a long frame from reversing
  // the motion.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Survivors have age < lifetime, so the ratio used for colour and size stays below 1.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  if (colorOverLifetime.empty()) return color;
  Color k = Keyed(colorOverLifetime, p.age / p.lifetime);
  return {color.r * k.r, color.g * k.g, color.b * k.b, color.a * k.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return sizeOverLifetime.empty() ? p.size : p.size * Keyed(sizeOverLifetime, p.age / p.lifetime);
}

PLATFORM_COMPONENT(ParticleSystem);

}  // namespace platform
