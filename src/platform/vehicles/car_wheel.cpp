/*
 * Runs one wheel's suspension, tyre and skid effects. On the owning client the drivetrain calls
 * Step, which leaves the contact, slide and spin in fields; Update then compares the slide with
 * the ground's slip, places the model and skids. On other copies Update looks for the ground
 * itself and Skid works from the streamed volume and flag.
 */
#include "platform/vehicles/car_wheel.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/skid_marks.h"

namespace platform::vehicles {

namespace {

constexpr float kAudible = 0.05f;
constexpr float kSkidLoudness = 0.25f;  // volume per metre per second of slide beyond the ground's slip
constexpr int kSmokePerFrame = 2;

}  // namespace

void CarWheel::Describe(TypeInfo<CarWheel>& t) {
  t.field("radius", &CarWheel::radius)
      .field("suspensionDistance", &CarWheel::suspensionDistance)
      .field("spring", &CarWheel::spring)
      .field("damper", &CarWheel::damper)
      .field("grip", &CarWheel::grip)
      .field("steer", &CarWheel::steer)
      .field("power", &CarWheel::power)
      .field("handbrake", &CarWheel::handbrake)
      .field("wheelModel", &CarWheel::wheelModel);
}
PLATFORM_COMPONENT(CarWheel);

void CarWheel::Start() {
  car_ = GetComponentInParent<CarDrivetrain>(true);
  // A wheel outside a car gets no sound or smoke, and Update leaves early for it too.
  if (!car_) return;
  if (Transform* container = car_->soundContainer())
    skidSound_ = car_->NewAudioSource(container->gameObject(), "Skid Sound " + name(), car_->skidClip, true, false, false);
  if (skidSound_) skidSound_->volume = 0;
  // One emitter for each ground material, in the same order, because Skid picks the emitter by
  // ground index.
  for (size_t i = 0; i < car_->groundMaterials.size(); ++i) {
    GameObject& holder = world().CreateObject("Smoke " + std::to_string(i));
    holder.transform().SetParent(&transform(), false);
    auto& smoke = holder.AddComponent<ParticleSystem>();
    smoke.playOnAwake = false;
    smoke.rateOverTime = 0;  // only what the wheel emits
    smoke.color = car_->groundMaterials[i].smokeColor;
    // Emitted by the wheel as it skids: puffs left behind that swell and fade.
    smoke.simulationSpace = ParticleSpace::World;
    smoke.startLifetime = {0.8f, 1.4f};
    smoke.startSpeed = {0.2f, 0.8f};
    smoke.startSize = {0.3f, 0.5f};
    smoke.sizeOverLifetime = {1, 3};
    smoke.colorOverLifetime = {Color::White(), Color{1, 1, 1, 0}};
    smoke_.emplace_back(smoke);
  }
}

void CarWheel::Step(Rigidbody& body, float drive, float brake, float steerAngle, float massShare, float dt) {
  steerAngle_ = steerAngle;
  const Transform& car = body.transform();
  vec3 up = car.up();
  // The suspension comes first: the load it finds limits the tyre's grip below and decides whether
  // the wheel locks.
  contact_ = Suspend(body, car, transform().position(), up, suspension());
  isGrounded = contact_.grounded;
  compression = contact_.compression;
  const GroundMaterial* ground = nullptr;
  if (car_ && !car_->groundMaterials.empty()) {
    groundIndex = GroundIndex(car_->groundMaterials, contact_.collider.get());
    ground = &car_->groundMaterials[groundIndex];
  }
  vec3 forward = math::AngleAxis(steerAngle, up) * car.forward();
  float wheelGrip = grip * (ground ? ground->grip : 1);
  TyreSlip slip = ApplyTyre(body, contact_, forward, drive, brake, wheelGrip, massShare, dt);

  // A brake stronger than the ground holds the wheel still; a rolling wheel turns with the ground.
  bool locked = isGrounded && brake > wheelGrip * contact_.load && std::abs(slip.forwardSpeed) > 0.1f;
  float forwardSlip = locked ? std::abs(slip.forwardSpeed) : 0;
  // Forward speed counts as slide only when locked: 3 m/s forward and 4 sideways make 5, while a
  // rolling wheel has just the 4.
  totalSlip = isGrounded ? std::sqrt(forwardSlip * forwardSlip + slip.sidewaysSpeed * slip.sidewaysSpeed) : 0;
  // Radians per second: 7 m/s on a radius of 0.35 is 20, or about 191 RPM. In the air the wheel
  // keeps 98% of its RPM each step, so 600 becomes 588.
  float spinRate = locked ? 0 : (isGrounded ? slip.forwardSpeed / radius : rpm * 2 * math::kPi / 60 * 0.98f);
  rpm = spinRate * 60 / (2 * math::kPi);
  spin_ = math::Repeat(spin_ + spinRate * math::kRad2Deg * dt, 360);
}

void CarWheel::Update() {
  if (!car_) return;
  bool owner = car_->ownedHere();
  if (owner) {
    float threshold = car_->groundMaterials.empty() ? 2 : car_->groundMaterials[groundIndex].slip;
    // Has to be set before Skid, which reads it for the sound, marks and smoke.
    totalSlipGreaterThanPhysicsFrictions = isGrounded && totalSlip > threshold;
    PlaceModel();
  } else {
    // Nothing steps the wheel on this copy, so the contact is found here to pick the smoke of the
    // right ground.
    contact_ = FindGround(car_->transform(), transform().position(), car_->transform().up(), suspension());
    isGrounded = contact_.grounded;
    groundIndex = GroundIndex(car_->groundMaterials, contact_.collider.get());
  }
  Skid(owner);
}

void CarWheel::Skid(bool owner) {
  // Keeps the index within the list; with no materials it is 0, which is why the list is tested
  // before each use.
  int ground = std::clamp(groundIndex, 0, std::max(0, static_cast<int>(car_->groundMaterials.size()) - 1));
  float threshold = car_->groundMaterials.empty() ? 2 : car_->groundMaterials[ground].slip;
  if (owner) {
    // The added 0.2 makes a skid audible from its start: a slide of 4 over a slip of 2 gives 2 *
    // 0.25 + 0.2 = 0.7, and full volume comes 3.2 m/s beyond the slip.
    float loudness = totalSlipGreaterThanPhysicsFrictions ? math::Clamp01((totalSlip - threshold) * kSkidLoudness + 0.2f) : 0;
    if (skidSound_) {
      skidSound_->volume = loudness;
      skidSound_->pitch = 1 - 0.2f * std::min(loudness, 1.0f);
      if (loudness > kAudible && !skidSound_->isPlaying()) skidSound_->Play();
      if (loudness <= kAudible && skidSound_->isPlaying()) skidSound_->Stop();
    }
    // The volume other copies play; 0 whenever the loop is stopped.
    sourceVolume = skidSound_ && skidSound_->isPlaying() ? skidSound_->volume : 0;

    bool marks = !car_->groundMaterials.empty() && car_->groundMaterials[ground].skidMarks;
    if (totalSlipGreaterThanPhysicsFrictions && marks) {
      // Marks reach full strength at twice the slip: 3 m/s over a slip of 2 gives 0.5. The floor
      // of 0.1 avoids dividing by a slip of 0.
      float intensity = math::Clamp01((totalSlip - threshold) / std::max(threshold, 0.1f));
      if (auto hooks = HooksRef::On(car_->gameObject()))
        hooks->SendSkidMark(*this, contact_.point, contact_.normal, intensity, lastSkidmark, ground);
      else
        LaySkidMark(contact_.point, contact_.normal, intensity, lastSkidmark, ground);
    } else {
      // Ends the strip, so the next skid does not join up with this one across the gap.
      lastSkidmark = -1;
    }
  } else if (skidSound_) {
    if (sourceVolume > kAudible) {
      skidSound_->volume = sourceVolume;
      skidSound_->pitch = 1 - 0.2f * std::min(sourceVolume, 1.0f);
      if (!skidSound_->isPlaying()) skidSound_->Play();
    } else {
      skidSound_->volume = 0;
      if (skidSound_->isPlaying()) skidSound_->Stop();
    }
  }

  // Runs on owner and other copies alike, but only for the emitter of the ground under the wheel.
  for (size_t i = 0; i < smoke_.size(); ++i)
    if (smoke_[i] && static_cast<int>(i) == ground && totalSlipGreaterThanPhysicsFrictions) smoke_[i]->Emit(kSmokePerFrame);
}

void CarWheel::LaySkidMark(vec3 position, vec3 normal, float intensity, int lastIndex, int ground) {
  groundIndex = ground;
  // Mark indices belong to each copy's own marks: the sender's index only says whether its strip goes on.
  lastSkidmark = SkidMarks::Of(world()).AddSkidMark(position, normal, intensity, lastIndex < 0 ? -1 : lastSkidmark);
}

void CarWheel::PlaceModel() {
  if (!wheelModel || !car_) return;
  const Transform& car = car_->transform();
  vec3 up = car.up();
  // On the ground the centre stands one radius above the contact; in the air it hangs at the full
  // suspensionDistance below the mount.
  vec3 centre = isGrounded ? contact_.point + up * radius
                           : transform().position() - up * suspensionDistance;
  wheelModel->SetPosition(centre);
  // The order matters: the spin turns about the axle first, then the steering swings that axle,
  // then the car's rotation carries both. Swapping spin and steering would make a steered wheel
  // wobble.
  wheelModel->SetRotation(car.rotation() * math::AngleAxis(steerAngle_, axis::up) * math::AngleAxis(spin_, axis::right));
}

}  // namespace platform::vehicles
