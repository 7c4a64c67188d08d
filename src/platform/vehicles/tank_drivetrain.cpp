/*
 * Drives a tank by pushing two rows of sprung road wheels. On the owning client, Update reads the
 * input that FixedUpdate later turns into forces, and FixedUpdate leaves the speed and engine RPM
 * from which Update derives the sounds. Copies elsewhere skip both the input and the physics, but
 * still run the sounds, smoke and wheel turning from the same public fields.
 */
#include "platform/vehicles/tank_drivetrain.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"

namespace platform::vehicles {

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kIdleBrake = 4000;  // newtons per road wheel: idle tracks hold the tank
constexpr float kRollingResistance = 100;

}  // namespace

void TankDrivetrain::Describe(TypeInfo<TankDrivetrain>& t) {
  t.field("leftWheels", &TankDrivetrain::leftWheels)
      .field("rightWheels", &TankDrivetrain::rightWheels)
      .field("wheelRadius", &TankDrivetrain::wheelRadius)
      .field("suspensionDistance", &TankDrivetrain::suspensionDistance)
      .field("spring", &TankDrivetrain::spring)
      .field("damper", &TankDrivetrain::damper)
      .field("grip", &TankDrivetrain::grip)
      .field("trackForce", &TankDrivetrain::trackForce)
      .field("turnForce", &TankDrivetrain::turnForce)
      .field("maxSpeed", &TankDrivetrain::maxSpeed)
      .field("maxReverseSpeed", &TankDrivetrain::maxReverseSpeed)
      .field("idleEngineRPM", &TankDrivetrain::idleEngineRPM)
      .field("maxEngineRPM", &TankDrivetrain::maxEngineRPM)
      .field("defaultSteerAngle", &TankDrivetrain::defaultSteerAngle)
      .field("tiltAxis", &TankDrivetrain::tiltAxis)
      .field("idleClip", &TankDrivetrain::idleClip)
      .field("runningClip", &TankDrivetrain::runningClip)
      .field("startUpClip", &TankDrivetrain::startUpClip)
      .field("exhaustSmoke", &TankDrivetrain::exhaustSmoke);
}
PLATFORM_COMPONENT(TankDrivetrain);

void TankDrivetrain::Awake() {
  body_ = GetComponent<Rigidbody>();
  hooks_ = HooksRef::On(gameObject());
  leftTrackRotation.assign(leftWheels.size(), 0);
  rightTrackRotation.assign(rightWheels.size(), 0);
}

void TankDrivetrain::Start() {
  // None of the three plays on creation; UpdateSounds starts them once the tank is driven.
  idleSound_ = CreateAudioSource(gameObject(), "Idle Sound", 5, 100, 1, idleClip, true, false, false);
  runningSound_ = CreateAudioSource(gameObject(), "Running Sound", 5, 100, 0, runningClip, true, false, false);
  startUpSound_ = CreateAudioSource(gameObject(), "Start-up Sound", 5, 100, 1, startUpClip, false, false, false);
}

bool TankDrivetrain::driven() const {
  VehicleHooks* hooks = hooks_.get();
  return !hooks || hooks->IsDriven();
}

bool TankDrivetrain::ownedHere() const { return OwnedHere(gameObject()); }

void TankDrivetrain::Update() {
  bool owner = ownedHere();
  canControl = owner && driven();
  if (owner) {
    const Input& in = world().input();
    // An owner without a driver writes zeros, so the last driver's input does not keep the tank
    // moving.
    motorInput = canControl ? math::Clamp(in.GetAxis("Vertical"), -1.0f, 1.0f) : 0;
    steerInput = canControl ? math::Clamp(in.GetAxis(tiltSteering ? tiltAxis : "Horizontal"), -1.0f, 1.0f) : 0;
    // Where the engine stands between idle and top RPM: 1600 with the defaults is 0.5, giving an
    // idle pitch of 1.0 and a running pitch of 1.1.
    float share = math::Clamp01((engineRPM - idleEngineRPM) / std::max(1.0f, maxEngineRPM - idleEngineRPM));
    idleAudioPitch = 0.8f + 0.4f * share;
    runningAudioPitch = 0.7f + 0.8f * share;
    runningAudioVolume = math::Clamp01(std::abs(motorInput) * 0.6f + std::abs(speed) / maxSpeed * 0.4f);
  }
  UpdateSounds();
  for (const auto& smoke : exhaustSmoke)
    if (smoke && std::abs(motorInput) > 0.1f) smoke->Emit(1 + static_cast<int>(std::abs(speed) / 10));
  TurnWheels(leftWheels, leftTrackRotation);
  TurnWheels(rightWheels, rightTrackRotation);
}

void TankDrivetrain::UpdateSounds() {
  bool on = driven();
  // Plays only on the change from undriven to driven, so wasDriven_ must be updated after this
  // test. It starts false, so a tank driven from the outset also plays it on the first update.
  if (on && !wasDriven_ && startUpSound_) startUpSound_->Play();
  wasDriven_ = on;
  for (const auto& sound : {idleSound_, runningSound_, startUpSound_}) {
    if (!sound) continue;
    sound->mute = !on;
    // The start-up sound is left out, or it would begin again each time it ended.
    if (sound != startUpSound_ && on && !sound->isPlaying()) sound->Play();
  }
  if (idleSound_) idleSound_->pitch = idleAudioPitch;
  if (runningSound_) {
    runningSound_->pitch = runningAudioPitch;
    runningSound_->volume = runningAudioVolume;
  }
}

void TankDrivetrain::TurnWheels(std::vector<Ref<Transform>>& wheels, const std::vector<float>& rotation) {
  // Bounded by both sizes, as the rotation list can differ in length from the wheels until
  // StepTrack resizes it.
  for (size_t i = 0; i < wheels.size() && i < rotation.size(); ++i)
    if (wheels[i]) wheels[i]->SetLocalRotation(math::AngleAxis(rotation[i], axis::right));
}

void TankDrivetrain::FixedUpdate() {
  if (!ownedHere() || !body_) return;
  Rigidbody& body = *body_;
  float dt = world().time().fixedDeltaTime();
  vec3 forward = transform().forward();
  speed = glm::dot(body.velocity(), forward) * kMsToKmh;
  // Needs the previous step's speed, so lastVelocity is overwritten only afterwards.
  acceleration = dt > 0 ? (speed - lastVelocity) / dt : 0;
  lastVelocity = speed;

  float push = motorInput * trackForce;
  // Only a push further past the limit is cut: a tank reversing too fast still answers to forward
  // input.
  if ((motorInput > 0 && speed > maxSpeed) || (motorInput < 0 && -speed > maxReverseSpeed)) push = 0;
  float yawRate = glm::dot(body.angularVelocity(), transform().up()) * math::kRad2Deg;
  // Steers toward a turning rate: with full steering and the defaults the force is 6000 at rest
  // and (45 - 30) * 6000 / 45 = 2000 once turning at 30 degrees per second. With no steering it
  // works against any remaining spin.
  float turn = (steerInput * defaultSteerAngle - yawRate) * turnForce / std::max(1.0f, defaultSteerAngle);
  bool idle = std::abs(motorInput) < 0.05f && std::abs(steerInput) < 0.05f;
  float brake = idle ? kIdleBrake : kRollingResistance;

  size_t wheels = leftWheels.size() + rightWheels.size();
  float massShare = wheels > 0 ? body.mass / static_cast<float>(wheels) : body.mass;
  // A parked tank stands on its road wheels as the last step left them.
  if (!rest_.Resting(body, canControl, dt)) {
    // Positive steering adds to the left track and takes from the right, turning the tank right.
    StepTrack(body, leftWheels, leftTrackRotation, push + turn, brake, massShare, dt);
    StepTrack(body, rightWheels, rightTrackRotation, push - turn, brake, massShare, dt);
  }

  // Half of top speed at full motor input gives 0.35 + 0.3 = 0.65, or 1900 RPM with the defaults.
  // The weights add up to 1.2, hence the clamp.
  float share = math::Clamp01(std::abs(speed) / maxSpeed * 0.7f + std::abs(motorInput) * 0.3f + std::abs(steerInput) * 0.2f);
  engineRPM = math::Lerp(idleEngineRPM, maxEngineRPM, share);
}

// Works in two passes, because each wheel's share of the push depends on how many wheels of the
// track touch the ground.
void TankDrivetrain::StepTrack(Rigidbody& body, std::vector<Ref<Transform>>& wheels, std::vector<float>& rotation,
                               float push, float brake, float massShare, float dt) {
  rotation.resize(wheels.size(), 0);
  std::vector<GroundContact> contacts;
  int grounded = 0;
  vec3 up = transform().up();
  for (const auto& w : wheels) {
    // A missing wheel still gets an empty contact, which keeps contacts and wheels at matching
    // indices.
    contacts.push_back(w ? Suspend(body, transform(), w->position(), up, suspension()) : GroundContact{});
    grounded += contacts.back().grounded ? 1 : 0;
  }
  // The track's push is shared among grounded wheels only: 14000 newtons is 2800 each on five
  // wheels and 3500 on four.
  float drive = grounded > 0 ? push / static_cast<float>(grounded) : 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    // The final true makes the tyre measure sideways slide from the body's velocity rather than
    // the wheel's own, so the sweep of the wheels in a turn is not resisted as sliding.
    TyreSlip slip = ApplyTyre(body, contacts[i], transform().forward(), drive, brake, grip, massShare, dt, true);
    if (contacts[i].grounded)
      rotation[i] = math::Repeat(rotation[i] + slip.forwardSpeed / wheelRadius * math::kRad2Deg * dt, 360);
  }
}

}  // namespace platform::vehicles
