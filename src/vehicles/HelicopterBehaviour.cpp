/*
 * Runs the helicopter's frame in one of two ways, chosen anew each frame by who owns it. The owner
 * goes through Local, which handles the driver's exit, camera and weapons, or else the idle time,
 * sound and freezing of an empty helicopter. Other copies go through Remote, which replays the
 * weapons and eases towards the streamed position. OnSerializeNetworkView links the two sides,
 * sending the shared motion first and then the aim, weapon, rotor and engine state.
 */
#include "vehicles/HelicopterBehaviour.h"

#include "core/Audio.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/helicopter_flight_model.h"
#include "platform/vehicles/rotor_spinner.h"

namespace game {

namespace {

constexpr float kInactivityLimit = 10;  // seconds
// A frame of 0.02 seconds closes a tenth of the remaining gap (5 * 0.02). From 0.2 seconds on the
// factor is clamped to 1, so a slow frame lands on the target and does not overshoot.
constexpr float kStreamFollowRate = 5;  // of the way to the streamed pose, per second
constexpr float kGroundProbeLift = 0.25f;
// Counted from the lifted start, so an upright helicopter finds ground down to 0.25 below its
// origin.
constexpr float kGroundProbeLength = 0.5f;

}  // namespace

void HelicopterBehaviour::Describe(platform::TypeInfo<HelicopterBehaviour>& t) {
  DescribeShared(t);
  t.field("HitClips", &HelicopterBehaviour::HitClips).field("CameraReference", &HelicopterBehaviour::CameraReference);
}
PLATFORM_COMPONENT(HelicopterBehaviour);

void HelicopterBehaviour::Awake() {
  DrivableVehicle::Awake();
  controller = GetComponent<platform::vehicles::HelicopterFlightModel>();
}

void HelicopterBehaviour::Start() { StartShared(); }

platform::Ref<platform::AudioSource> HelicopterBehaviour::OwnSound() const {
  return GetComponent<platform::AudioSource>();
}

void HelicopterBehaviour::Update() {
  if (OwnedHere())
    Local();
  else
    Remote();
}

void HelicopterBehaviour::Local() {
  // Lifts the freeze left by Remote or by parking, as this client may have only just become the
  // owner or the driver only just got in.
  if (r) r->constraints = platform::RigidbodyConstraints::None;
  if (IsBeingDriven) {
    // After an exit the frame ends here, or the weapons would still run with no driver seated.
    if (DriverStep()) return;
    if (auto camera = platform::Camera::main(world()); camera && CameraReference) {
      platform::vec3 look = camera->transform().eulerAngles();
      // The pitch is dropped: a camera at (20, 90, 0) gives the reference (0, 90, 0), so looking
      // up or down does not tilt it.
      CameraReference->SetRotation(platform::math::Euler(0, look.y, look.z));
    }
    DriverWeapons();
    return;
  }
  CountInactivity(kInactivityLimit);
  if (auto sound = OwnSound(); sound && sound->isPlaying()) sound->Stop();
  // Parked on the ground it stays put; in the air it falls.
  if (r) r->constraints = Grounded() ? platform::RigidbodyConstraints::FreezeAll : platform::RigidbodyConstraints::None;
}

// The ray starts along the helicopter's own up but runs straight down in the world. The filter
// skips the helicopter's own colliders, which would otherwise count as ground, and triggers are
// ignored.
bool HelicopterBehaviour::Grounded() const {
  platform::vec3 from = transform().position() + kGroundProbeLift * transform().up();
  auto& physics = world().system<platform::PhysicsWorld>();
  return physics
      .Raycast(from, -platform::axis::up, kGroundProbeLength, platform::kDefaultQueryMask, platform::TriggerQuery::Ignore,
               [&](const platform::Collider& c) { return !c.transform().IsChildOf(transform()); })
      .has_value();
}

void HelicopterBehaviour::Remote() {
  ReplayWeapons();
  // Frozen so that local physics does not pull the copy away from the streamed pose.
  if (r) r->constraints = platform::RigidbodyConstraints::FreezeAll;
  float follow = platform::math::Clamp01(kStreamFollowRate * world().time().deltaTime());
  platform::Transform& t = transform();
  t.SetPosition(t.position() + (remotePos - t.position()) * follow);
  if (IsBeingDriven) {
    if (auto sound = OwnSound(); sound && !sound->isPlaying()) sound->Play();
    t.SetRotation(platform::math::Slerp(t.rotation(), remoteRot, follow));
  } else {
    if (controller) controller->SetEngineForce(0);
    if (r) r->SetVelocity(remoteVel);
  }
}

platform::vec3 HelicopterBehaviour::AimPoint() {
  // A shot at the sky goes towards the last point the aim found.
  if (auto hit = CastAimRay()) lastMousePos = hit->point;
  return lastMousePos;
}

// Here lastMousePos comes from the stream, so a replayed shot starts at this copy's muzzle and
// still heads for the driver's aim point.
platform::quat HelicopterBehaviour::ReplayRotation(const platform::Transform& muzzle) const {
  return platform::math::LookRotation(lastMousePos - muzzle.position());
}

void HelicopterBehaviour::OnCollisionEnter(const platform::Collision& collision) {
  // Only the driven helicopter's owner plays the sound, and an empty clip list must stop here
  // because there would be no index to draw.
  if (!OwnedHere() || !IsBeingDriven || HitClips.empty()) return;
  const auto& clip = HitClips[world().random().Range(0, static_cast<int>(HitClips.size()))];
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, 1, collision.contact.point);
}

void HelicopterBehaviour::OnEntered() {
  if (auto sound = OwnSound()) {
    sound->pitch = 0;
    sound->Play();
  }
}

platform::vec3 HelicopterBehaviour::ExitPoint() const {
  // For a helicopter at (10, 0, 10) whose right is (1, 0, 0), this gives (5, 2, 10).
  return transform().position() + 2.0f * platform::axis::up - 5.0f * transform().right();
}

void HelicopterBehaviour::OnExited() {
  if (controller) controller->SetEngineForce(0);
}

void HelicopterBehaviour::OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo&) {
  auto* main = controller ? controller->mainRotor.get() : nullptr;
  auto* tail = controller ? controller->tailRotor.get() : nullptr;
  // A missing flight model or rotor counts as zero, so the number of values in the stream stays
  // the same.
  float mainSpeed = main ? main->speed : 0, tailSpeed = tail ? tail->speed : 0;
  float force = controller ? controller->EngineForce() : 0;
  if (stream.isWriting()) {
    // The order from here on must match the reading chain below; a value added to one side must be
    // added to the other at the same place.
    SerializeMotion(stream);
    stream.SendNext(IsShooting);
    stream.SendNext(CurrentWeapon);
    stream.SendNext(lastMousePos);
    stream.SendNext(mainSpeed);
    stream.SendNext(tailSpeed);
    stream.SendNext(teamName);
    stream.SendNext(force);
    return;
  }
  // The speeds and the force are read into locals and applied only once the whole chain succeeds.
  // The members in the chain are written as they arrive, and CurWeapon checks the range of
  // CurrentWeapon when it is used.
  if (!(SerializeMotion(stream) && stream.ReceiveNext(IsShooting) && stream.ReceiveNext(CurrentWeapon) &&
        stream.ReceiveNext(lastMousePos) && stream.ReceiveNext(mainSpeed) && stream.ReceiveNext(tailSpeed) &&
        stream.ReceiveNext(teamName) && stream.ReceiveNext(force)))
    return;
  if (main) main->speed = mainSpeed;
  if (tail) tail->speed = tailSpeed;
  if (controller) controller->SetEngineForce(force);
}

}  // namespace game
