/*
 * Simulates a car on the client that owns it and sounds it on every copy. Update turns the axes
 * and keys into input fields; FixedUpdate takes those through the gearbox, engine and steering to
 * a drive and a brake force for each wheel, then to the anti-roll bars. The RPM eased in one step
 * picks the gear in the next, and the wheel speeds are those left by the wheels' last step.
 */
#include "platform/vehicles/car_drivetrain.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/car_wheel.h"

namespace platform::vehicles {

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kReverseBelow = 3;       // km/h: slow enough to change between forward and reverse
constexpr float kClutchSlipRPM = 2500;   // what a full throttle revs a car that is not yet rolling
constexpr float kRollingResistance = 60;  // newtons per wheel while coasting

}  // namespace

void CarDrivetrain::Describe(TypeInfo<CarDrivetrain>& t) {
  t.field("FrontLeftWheel", &CarDrivetrain::FrontLeftWheel)
      .field("FrontRightWheel", &CarDrivetrain::FrontRightWheel)
      .field("RearLeftWheel", &CarDrivetrain::RearLeftWheel)
      .field("RearRightWheel", &CarDrivetrain::RearRightWheel)
      .field("maxEngineTorque", &CarDrivetrain::maxEngineTorque)
      .field("torqueCurve", &CarDrivetrain::torqueCurve)
      .field("minEngineRPM", &CarDrivetrain::minEngineRPM)
      .field("maxEngineRPM", &CarDrivetrain::maxEngineRPM)
      .field("gearRatios", &CarDrivetrain::gearRatios)
      .field("reverseGearRatio", &CarDrivetrain::reverseGearRatio)
      .field("finalDriveRatio", &CarDrivetrain::finalDriveRatio)
      .field("gearShiftUpRPM", &CarDrivetrain::gearShiftUpRPM)
      .field("gearShiftDownRPM", &CarDrivetrain::gearShiftDownRPM)
      .field("gearShiftingTime", &CarDrivetrain::gearShiftingTime)
      .field("maxSpeed", &CarDrivetrain::maxSpeed)
      .field("maxReverseSpeed", &CarDrivetrain::maxReverseSpeed)
      .field("brakeForce", &CarDrivetrain::brakeForce)
      .field("handbrakeForce", &CarDrivetrain::handbrakeForce)
      .field("boostMultiplier", &CarDrivetrain::boostMultiplier)
      .field("maxSteerAngle", &CarDrivetrain::maxSteerAngle)
      .field("highSpeedSteerAngle", &CarDrivetrain::highSpeedSteerAngle)
      .field("highSpeedSteerAngleAtSpeed", &CarDrivetrain::highSpeedSteerAngleAtSpeed)
      .field("steeringSpeed", &CarDrivetrain::steeringSpeed)
      .field("antiRoll", &CarDrivetrain::antiRoll)
      .field("groundMaterials", &CarDrivetrain::groundMaterials)
      .field("handbrakeKey", &CarDrivetrain::handbrakeKey)
      .field("boostKey", &CarDrivetrain::boostKey)
      .field("engineClip", &CarDrivetrain::engineClip)
      .field("engineStartClip", &CarDrivetrain::engineStartClip)
      .field("brakeClip", &CarDrivetrain::brakeClip)
      .field("skidClip", &CarDrivetrain::skidClip)
      .field("crashClips", &CarDrivetrain::crashClips)
      .field("minEnginePitch", &CarDrivetrain::minEnginePitch)
      .field("maxEnginePitch", &CarDrivetrain::maxEnginePitch);
}
PLATFORM_COMPONENT(CarDrivetrain);

void CarDrivetrain::Awake() {
  body_ = GetComponent<Rigidbody>();
  hooks_ = HooksRef::On(gameObject());
  // The wheels hang their skid sources under this container in their Start, so it has to exist by
  // then.
  GameObject& container = world().CreateObject(kSoundContainer);
  container.transform().SetParent(&transform(), false);
  soundContainer_ = Ref<Transform>(container.transform());
}

void CarDrivetrain::Start() {
  // Both loops are made without playing; UpdateSounds starts and stops them.
  engineSound_ = NewAudioSource(soundContainer_->gameObject(), "Engine Sound", engineClip, true, false, false);
  brakeSound_ = NewAudioSource(soundContainer_->gameObject(), "Brake Sound", brakeClip, true, false, false);
  if (brakeSound_) brakeSound_->volume = 0;
  UpdateControl();
}

Ref<AudioSource> CarDrivetrain::NewAudioSource(GameObject& on, const std::string& audioName, Ref<AudioClip> clip,
                                               bool loop, bool playNow, bool destroyAfterFinished) {
  constexpr float kMinDistance = 5, kMaxDistance = 100;
  // Hooks, where present, make the source instead of CreateAudioSource, with the same distances
  // and flags.
  if (VehicleHooks* hooks = hooks_.get())
    return hooks->NewAudioSource(on, audioName, kMinDistance, kMaxDistance, 1, std::move(clip), loop, playNow,
                                 destroyAfterFinished);
  return CreateAudioSource(on, audioName, kMinDistance, kMaxDistance, 1, std::move(clip), loop, playNow,
                           destroyAfterFinished);
}

bool CarDrivetrain::ownedHere() const { return OwnedHere(gameObject()); }

// Without hooks an owned car can be controlled at once; with them somebody must be driving and the
// hooks component must be enabled.
void CarDrivetrain::UpdateControl() {
  bool driven = true;
  if (VehicleHooks* hooks = hooks_.get()) driven = hooks->IsDriven() && hooks_.component()->enabled();
  canControl = ownedHere() && driven;
}

void CarDrivetrain::StartEngine() {
  engineRunning = true;
  UpdateControl();
  if (engineStartClip && soundContainer_)
    NewAudioSource(soundContainer_->gameObject(), "Engine Start Sound", engineStartClip, false, true, true);
}

// Only clears the flag: the following steps give no torque and ease the RPM towards 0, and
// UpdateSounds stops the loop.
void CarDrivetrain::KillEngine() { engineRunning = false; }

void CarDrivetrain::PlayCrashSound() {
  // An empty list has to leave here, since the pick below indexes it.
  if (crashClips.empty() || !soundContainer_) return;
  auto clip = crashClips[world().random().Range(0, static_cast<int>(crashClips.size()))];
  NewAudioSource(soundContainer_->gameObject(), "Crash Sound", clip, false, true, true);
}

void CarDrivetrain::Update() {
  UpdateControl();
  // Other copies keep the streamed gas, brake, handbrake and boost, which input read here would
  // overwrite.
  if (!ownedHere()) return;
  if (canControl) {
    ReadInput();
  } else {
    gasInput = 0;
    brakeInput = 0;
    handbrakeInput = 1;
    boostInput = 0;
    steerInput = 0;
  }
}

void CarDrivetrain::ReadInput() {
  const Input& in = world().input();
  // One axis works both pedals: -0.4 gives gas 0 and brake 0.4, so they are never pressed
  // together.
  float vertical = math::Clamp(in.GetAxis("Vertical"), -1.0f, 1.0f);
  gasInput = std::max(vertical, 0.0f);
  brakeInput = std::max(-vertical, 0.0f);
  steerInput = math::Clamp(in.GetAxis("Horizontal"), -1.0f, 1.0f);
  handbrakeInput = in.GetKey(handbrakeKey) ? 1 : 0;
  boostInput = in.GetKey(boostKey) ? 1 : 0;
}

// The ratio carries no sign for reverse; StepEngine multiplies the drive by direction. With no
// gears the ratio is 1.
float CarDrivetrain::CurrentRatio() const {
  if (direction < 0) return reverseGearRatio;
  if (gearRatios.empty()) return 1;
  return gearRatios[std::clamp(currentGear, 0, static_cast<int>(gearRatios.size()) - 1)];
}

void CarDrivetrain::FixedUpdate() {
  // Sounds are updated on other copies too, from the streamed engine values.
  if (ownedHere() && body_) StepEngine(world().time().fixedDeltaTime());
  UpdateSounds();
}

void CarDrivetrain::StepEngine(float dt) {
  Rigidbody& body = *body_;
  // Only the part along the car's nose counts: 10 m/s straight ahead is 36, and a pure sideways
  // slide is 0.
  speed = glm::dot(body.velocity(), transform().forward()) * kMsToKmh;

  canGoReverseNow = std::abs(speed) < kReverseBelow;
  if (canGoReverseNow && brakeInput > 0.1f && gasInput < 0.1f) direction = -1;
  if (canGoReverseNow && gasInput > 0.1f) direction = 1;
  // Reverse swaps the pedals: with direction -1 a brakeInput of 1 is full throttle and gasInput
  // brakes. Above 3 km/h direction holds, so pulling back in a forward gear only brakes.
  float throttle = direction > 0 ? gasInput : brakeInput;
  float footBrake = direction > 0 ? brakeInput : gasInput;

  // The automatic gearbox, by the engine's speed.
  if (changingGear) {
    gearTimer_ -= dt;
    if (gearTimer_ <= 0) changingGear = false;
  } else if (direction > 0) {
    int gears = static_cast<int>(gearRatios.size());
    int next = currentGear;
    // Compares the eased RPM of the previous step. The two limits must lie further apart than the
    // ratios: leaving first at 6000 RPM gives 6000 * 2.1 / 3.2 = 3938 in second, above 2500, so
    // the box does not drop straight back.
    if (engineRPM > gearShiftUpRPM && currentGear < gears - 1) next = currentGear + 1;
    if (engineRPM < gearShiftDownRPM && currentGear > 0) next = currentGear - 1;
    if (next != currentGear) {
      currentGear = next;
      changingGear = true;
      gearTimer_ = gearShiftingTime;
    }
  } else {
    // Reverse has a single ratio; resetting the gear makes the car pull away forwards in first.
    currentGear = 0;
  }

  auto wheels = Wheels();
  int powered = 0;
  float wheelRPM = 0;
  for (const auto& w : wheels)
    if (w && w->power) {
      ++powered;
      wheelRPM += std::abs(w->rpm);
    }
  // Averages over the driven wheels only; with none the sum stays 0 and is not divided.
  if (powered > 0) wheelRPM /= static_cast<float>(powered);

  float ratio = CurrentRatio() * finalDriveRatio;
  if (engineRunning) {
    float fromWheels = wheelRPM * ratio;
    // Keeps the engine revving while the wheels barely turn: full throttle gives 800 + 2500 = 3300
    // RPM. In first the ratio is 3.2 * 3.4 = 10.88, so the wheels take over above about 303 RPM.
    float slipping = minEngineRPM + throttle * kClutchSlipRPM;
    rawEngineRPM = math::Clamp(std::max(fromWheels, slipping), minEngineRPM, maxEngineRPM);
  } else {
    rawEngineRPM = 0;
  }
  // Closes a tenfold share of dt of the gap: a step of 0.02 s covers a fifth of it. The clamp
  // keeps a long step from overshooting.
  engineRPM = math::Lerp(engineRPM, rawEngineRPM, math::Clamp01(dt * 10));

  float torque = 0;
  bool overSpeed = direction > 0 ? speed > maxSpeed : -speed > maxReverseSpeed;
  // The limiter tests the raw RPM, so drive is cut at once and not after the eased value catches
  // up.
  if (engineRunning && !changingGear && !overSpeed && rawEngineRPM < maxEngineRPM) {
    torque = maxEngineTorque * torqueCurve.Evaluate(engineRPM / maxEngineRPM) * throttle;
    if (boostInput > 0) torque *= boostMultiplier;
  }

  // The lock narrows with speed: halfway, at 50 km/h, full steering aims for 22.5 degrees. The
  // wheels then turn there at steeringSpeed, at most 3.6 degrees in a step of 0.02 s.
  float target = steerInput * math::Lerp(maxSteerAngle, highSpeedSteerAngle, std::abs(speed) / highSpeedSteerAngleAtSpeed);
  steerAngle = math::MoveTowards(steerAngle, target, steeringSpeed * dt);

  // A parked car stands on its springs as the last step left them.
  if (!rest_.Resting(body, canControl, dt)) {
    int onCar = 0;
    for (const auto& w : wheels) onCar += w ? 1 : 0;
    // Shares the mass among the wheels that are set: 1200 kg is 300 on each of four, or 400 on
    // each of three.
    float massShare = onCar > 0 ? body.mass / static_cast<float>(onCar) : body.mass;
    for (const auto& w : wheels) {
      if (!w) continue;
      // Torque through the gears becomes force at the tread, split among the driven wheels: 300 Nm
      // * 10.88 / (2 * 0.35 m) is about 4663 N each.
      float drive = w->power && powered > 0 ? direction * torque * ratio / (powered * w->radius) : 0;
      float brake = footBrake * brakeForce + (w->handbrake ? handbrakeInput * handbrakeForce : 0);
      if (throttle < 0.05f) brake += kRollingResistance;
      w->Step(body, drive, brake, w->steer ? steerAngle : 0, massShare, dt);
    }
    // Follows the wheel steps because it reads the compressions they have just stored.
    ApplyAntiRoll(body, FrontLeftWheel.get(), FrontRightWheel.get());
    ApplyAntiRoll(body, RearLeftWheel.get(), RearRightWheel.get());
  }

  // Silent up to 5 km/h, then louder with speed and pedal: full braking at 30 km/h gives 0.5, and
  // 60 km/h or more gives 1.
  brakeSoundVolume = footBrake > 0.1f && std::abs(speed) > 5 ? math::Clamp01(std::abs(speed) / 60) * footBrake : 0;
}

void CarDrivetrain::ApplyAntiRoll(Rigidbody& body, CarWheel* left, CarWheel* right) {
  if (!left || !right || antiRoll <= 0) return;
  if (!left->isGrounded && !right->isGrounded) return;
  // Compressions of 0.6 left and 0.4 right give 0.2 * 8000 = 1600 N, up on the left and down on
  // the right. A wheel in the air gets no force, though its compression still counts.
  float push = (left->compression - right->compression) * antiRoll;
  vec3 up = transform().up();
  // The bar lifts the side that sinks and holds down the other.
  if (left->isGrounded) body.AddForceAtPosition(up * push, left->transform().position());
  if (right->isGrounded) body.AddForceAtPosition(-up * push, right->transform().position());
}

void CarDrivetrain::UpdateSounds() {
  if (engineSound_) {
    // Half of maxEngineRPM gives the middle pitch, 1.25 by default; a maximum of 0 gives the
    // lowest instead of dividing by it.
    float share = maxEngineRPM > 0 ? math::Clamp01(engineRPM / maxEngineRPM) : 0;
    engineSound_->pitch = math::Lerp(minEnginePitch, maxEnginePitch, share);
    engineSound_->volume = engineRunning ? math::Lerp(0.4f, 1, gasInput) : 0;
    if (engineRunning && !engineSound_->isPlaying()) engineSound_->Play();
    if (!engineRunning && engineSound_->isPlaying()) engineSound_->Stop();
  }
  if (brakeSound_) {
    brakeSound_->volume = brakeSoundVolume;
    // Play and Stop are called only when the state has to change, so a running loop is not started
    // again each step.
    if (brakeSoundVolume > 0.05f && !brakeSound_->isPlaying()) brakeSound_->Play();
    if (brakeSoundVolume <= 0.05f && brakeSound_->isPlaying()) brakeSound_->Stop();
  }
}

void CarDrivetrain::OnCollisionEnter(const Collision& collision) {
  if (!ownedHere()) return;
  // With hooks the crash goes out through SendCrash and is not played here; without them it sounds
  // on this copy alone.
  if (VehicleHooks* hooks = hooks_.get())
    hooks->SendCrash(gameObject(), collision.contact.point);
  else
    PlayCrashSound();
}

}  // namespace platform::vehicles
