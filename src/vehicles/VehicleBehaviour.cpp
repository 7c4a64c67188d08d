/*
 * Runs a car or tank in two ways, chosen each frame by ownership. The owner steps the driver, aims
 * the turret, fires and records wheel rotations; the other copies ease toward the values they last
 * received. OnSerializeNetworkView carries that state as a plain sequence without field names, so
 * its writing and reading halves must keep the same order and count. Engine, skid and crash
 * effects travel as remote calls instead. FixedUpdate records the velocity that Ram later turns
 * into damage.
 */
#include "vehicles/VehicleBehaviour.h"

#include <cmath>
#include <type_traits>

#include "hud/IngameInterface.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomScores.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/car_drivetrain.h"
#include "platform/vehicles/car_wheel.h"
#include "platform/vehicles/tank_drivetrain.h"
#include "player/PlayerDamage.h"

namespace game {

namespace {

constexpr float kInactivityLimit = 20;  // seconds
constexpr float kStreamFollow = 0.1f;   // of the way to the streamed pose, each frame
constexpr float kCooldownLead = 0.05f;  // seconds: a car's weapon is ready again just before its cooldown ends
// A plain preference that the controls choose elsewhere: not 0 steers tanks by tilting the device.
constexpr const char* kControllerType = "ControllerType";

}  // namespace

void VehicleBehaviour::Describe(platform::TypeInfo<VehicleBehaviour>& t) {
  DescribeShared(t);
  // Each message is bound to the same protocol constant that Call sends with, so a handler and its
  // callers share one name.
  t.field("navStoppingDist", &VehicleBehaviour::navStoppingDist)
      .field("gunNavStoppingDist", &VehicleBehaviour::gunNavStoppingDist)
      .field("turret", &VehicleBehaviour::turret)
      .field("MaxAudioVolume", &VehicleBehaviour::MaxAudioVolume)
      .message(protocol::NetStartEngine.name, &VehicleBehaviour::NetStartEngine)
      .message(protocol::NetStopEngine.name, &VehicleBehaviour::NetStopEngine)
      .message(protocol::AddSkidMark.name, &VehicleBehaviour::AddSkidMark)
      .message(protocol::CrashCollisionSound.name, &VehicleBehaviour::CrashCollisionSound);
}
PLATFORM_COMPONENT(VehicleBehaviour);

void VehicleBehaviour::Awake() {
  DrivableVehicle::Awake();
  controller = GetComponent<platform::vehicles::CarDrivetrain>();
  tankController = GetComponent<platform::vehicles::TankDrivetrain>();
  // A tank gets these four entries too: the stream carries one rotation per entry, so both ends
  // need the same count whatever the drivetrain.
  WheelQuaternions.insert(WheelQuaternions.end(), 4, platform::kIdentity);
}

void VehicleBehaviour::Start() {
  if (!StartShared()) return;
  if (OwnedHere()) Call(protocol::NetStopEngine);
  // The handle is kept because OnCooldownStart stops this routine.
  engineShutOff_ = StartRoutine(ShutEngineOnStartWithDelay());
}

platform::Routine VehicleBehaviour::ShutEngineOnStartWithDelay() {
  co_await platform::WaitForSeconds(1);
  // A driver who got in within that second keeps the engine running.
  if (controller && !IsBeingDriven) controller->engineRunning = false;
}

void VehicleBehaviour::Update() {
  // Asked anew each frame, so a copy that changes hands switches sides at once; Local then lifts
  // the freeze that Remote put on the body.
  if (!OwnedHere()) {
    Remote();
    return;
  }
  Local();
  CountInactivity(kInactivityLimit);
}

void VehicleBehaviour::Local() {
  if (r) r->constraints = platform::RigidbodyConstraints::None;
  if (tankController) tankController->tiltSteering = world().prefs().GetInt(kControllerType) != 0;
  if (!IsBeingDriven) {
    // Repeated each frame while the seat is empty. SerializeCar streams the flag, so the engines
    // of the other copies follow it.
    if (controller) controller->engineRunning = false;
    return;
  }
  // A true result ends the driver's frame here: no aiming, no weapons, and the wheel rotations
  // keep their last values.
  if (DriverStep()) return;
  // Aiming comes before the weapons because it refreshes CanShoot and lastHitPoint, which CanFire
  // and AimPoint hand to the weapon code.
  AimTurret();
  DriverWeapons();
  if (controller) {
    auto wheels = controller->Wheels();
    // Bounded by both lists, as the drivetrain may have more or fewer wheels than the four
    // streamed entries. A wheel without a model leaves its entry as it was.
    for (size_t i = 0; i < wheels.size() && i < WheelQuaternions.size(); ++i)
      if (wheels[i] && wheels[i]->wheelModel) WheelQuaternions[i] = wheels[i]->wheelModel->rotation();
  }
}

void VehicleBehaviour::AimTurret() {
  auto camera = platform::Camera::main(world());
  if (!camera) return;
  const platform::Transform& eye = camera->transform();
  auto hit = CastAimRay();
  // On a miss CanShoot turns false while lastHitPoint keeps the earlier point, so the point means
  // something only together with the flag.
  CanShoot = hit.has_value();
  if (hit) lastHitPoint = hit->point;
  if (!turret) return;
  platform::vec3 body = transform().eulerAngles();
  platform::vec3 look = eye.eulerAngles();
  // Pitch comes from the hull, yaw from the camera, and roll is the sum of both. A hull with x 5
  // and z 10 under a camera with y 90 and z 0 gives (5, 90, 10).
  turret->SetRotation(platform::math::Euler(body.x, look.y, look.z + body.z));
}

void VehicleBehaviour::Remote() {
  ReplayWeapons();
  if (r) r->constraints = platform::RigidbodyConstraints::FreezeAll;
  platform::Transform& t = transform();
  // A tenth of the remaining gap closes per frame: a copy 10 units off is 9 off after one frame,
  // 8.1 after two and about 3.5 after ten.
  t.SetPosition(t.position() + (remotePos - t.position()) * kStreamFollow);
  t.SetRotation(platform::math::Slerp(t.rotation(), remoteRot, kStreamFollow));
  if (turret) turret->SetRotation(platform::math::Slerp(turret->rotation(), turretRot, kStreamFollow));
  if (!controller) return;
  auto wheels = controller->Wheels();
  // The wheels skip the easing used for body and turret and take the last received rotation as it
  // is.
  for (size_t i = 0; i < wheels.size() && i < WheelQuaternions.size(); ++i)
    if (wheels[i] && wheels[i]->wheelModel) wheels[i]->wheelModel->SetRotation(WheelQuaternions[i]);
}

void VehicleBehaviour::FixedUpdate() {
  if (r) approach_ = r->velocity();
  if (!controller || !controller->soundContainer()) return;
  for (const auto& source : controller->soundContainer()->gameObject().GetComponentsInChildren<platform::AudioSource>(true)) {
    // Only loud sources change: under the default limit of 0.5, a volume of 0.8 drops to 0.5 and
    // one of 0.3 stays.
    source->volume = platform::math::Clamp(source->volume, 0.0f, MaxAudioVolume);
    source->mute = !IsBeingDriven;
  }
}

void VehicleBehaviour::OnCollisionEnter(const platform::Collision& collision) {
  // Only the owner's copy of a driven vehicle goes on, so one contact is not counted again by the
  // other clients' copies.
  if (!OwnedHere() || !IsBeingDriven || !collision.collider) return;
  Ram(collision.collider->gameObject());
}

// Sorts the struck object by its root: a player, a bot with a network view, or something a ram
// leaves alone. The damage is the length of the approach velocity, so 12.6 units per second
// reaches a player as 12.6 and a bot as 13, because the bot's call takes a whole number.
void VehicleBehaviour::Ram(platform::GameObject& struck) {
  platform::GameObject& root = struck.transform().root().gameObject();
  auto& network = platform::net::Network::Of(world());
  // The contact has already slowed the body down by now.
  float speed = platform::math::Magnitude(approach_);
  auto theirView = root.GetComponent<platform::net::NetworkView>();
  if (root.GetComponent<PlayerNetworkController>()) {
    const auto* owner = theirView ? network.Player(theirView->owner()) : nullptr;
    // A missing view, an unknown owner and an unset team property all end as an empty name, which
    // counts as the other side unless the local team name is empty too.
    std::string theirs = owner ? owner->properties.Get<std::string>(protocol::player::TeamName).value_or("") : "";
    if (theirs == room::LocalTeamName(world())) return;
    // Searched from the struck part upward, so a hit on a limb finds the component on the limb
    // itself or on an ancestor.
    if (auto health = struck.GetComponentInParent<PlayerDamage>()) health->TotalDamage(speed);
  } else if (root.GetComponent<MultiplayerAi>() && theirView) {
    // As bullets do: every client applies the hit.
    protocol::ApplyDamage.Send(*theirView, platform::math::RoundToInt(speed), network.LocalPlayer());
  }
}

void VehicleBehaviour::OnDestroy() {
  // The sprite belongs to the shared hud, not to the vehicle, so it could stay on screen after a
  // vehicle is destroyed in mid-reload.
  if (auto hud = IngameInterface::instance.get(); hud && hud->ReloadingSprite) hud->ReloadingSprite->SetEnabled(false);
}

void VehicleBehaviour::OnEntered() { Call(protocol::NetStartEngine); }

// Five units out on the vehicle's left: at the origin, with its right along +x, the driver is put
// at (-5, 0, 0).
platform::vec3 VehicleBehaviour::ExitPoint() const { return transform().position() - 5.0f * transform().right(); }

void VehicleBehaviour::OnExited() {
  if (controller) controller->engineRunning = false;
}

void VehicleBehaviour::OnCooldownStart() {
  // Pending flashes and the engine's shut-off end with the volleys; another weapon's cooldown goes on.
  EndMuzzleFlash();
  StopRoutine(engineShutOff_);
  CanShoot = false;
}

// A cooldown of 2 seconds waits 1.95.
float VehicleBehaviour::CooldownWait(float cooldown) const { return cooldown - kCooldownLead; }

void VehicleBehaviour::NetStartEngine(const platform::CallInfo& info) {
  // Like the other remote calls here, this is dropped unless FromController accepts the caller. A
  // tank has no CarDrivetrain, so all four leave it unchanged.
  if (!FromController(info) || !controller) return;
  controller->StartEngine();
  for (const auto& source : gameObject().GetComponentsInChildren<platform::AudioSource>(true)) source->Play();
}

void VehicleBehaviour::NetStopEngine(const platform::CallInfo& info) {
  if (FromController(info) && controller) controller->KillEngine();
}

void VehicleBehaviour::AddSkidMark(platform::vec3 pos, platform::vec3 normal, float sensitivity, int lastIndex,
                                   int groundIndex, std::string wheelName, const platform::CallInfo& info) {
  if (!FromController(info) || !controller) return;
  // The wheel travels by name, since a reference means nothing on another client. Wheel names must
  // therefore be distinct within a car and equal on every copy.
  for (const auto& wheel : controller->Wheels())
    if (wheel && wheel->name() == wheelName) wheel->LaySkidMark(pos, normal, sensitivity, lastIndex, groundIndex);
}

void VehicleBehaviour::CrashCollisionSound(const platform::CallInfo& info) {
  if (FromController(info) && controller) controller->PlayCrashSound();
}

platform::Ref<platform::AudioSource> VehicleBehaviour::NewAudioSource(platform::GameObject& go,
                                                                      const std::string& audioName, float minDistance,
                                                                      float maxDistance, float volume,
                                                                      platform::Ref<platform::AudioClip> audioClip,
                                                                      bool loop, bool playNow,
                                                                      bool destroyAfterFinished) {
  return platform::vehicles::CreateAudioSource(go, audioName, minDistance, maxDistance, volume, std::move(audioClip),
                                               loop, playNow, destroyAfterFinished);
}

void VehicleBehaviour::SendSkidMark(platform::vehicles::CarWheel& wheel, platform::vec3 position, platform::vec3 normal,
                                    float intensity, int lastIndex, int groundIndex) {
  Call(protocol::AddSkidMark, position, normal, intensity, lastIndex, groundIndex, wheel.name());
}

void VehicleBehaviour::SendCrash(platform::GameObject&, platform::vec3 point) {
  Call(protocol::CrashCollisionParticles, point);
  Call(protocol::CrashCollisionSound);
}

void VehicleBehaviour::OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo&) {
  if (stream.isWriting()) {
    SerializeMotion(stream);
    // A vehicle without a turret still sends a rotation, because the reader takes one regardless
    // and would otherwise read every later value from the wrong place.
    stream.SendNext(turret ? turret->rotation() : platform::kIdentity);
    for (const auto& q : WheelQuaternions) stream.SendNext(q);
    stream.SendNext(IsShooting);
    stream.SendNext(CurrentWeapon);
    stream.SendNext(teamName);
  } else {
    // A failed read ends the update at once: the values after it could no longer be matched to
    // their fields. Those already read stay applied, the rest keep their old contents.
    if (!SerializeMotion(stream) || !stream.ReceiveNext(turretRot)) return;
    for (auto& q : WheelQuaternions)
      if (!stream.ReceiveNext(q)) return;
    if (!stream.ReceiveNext(IsShooting) || !stream.ReceiveNext(CurrentWeapon) || !stream.ReceiveNext(teamName)) return;
  }
  // The kind of drivetrain is not sent, so both ends must have the same one for this tail to line
  // up.
  if (controller)
    SerializeCar(stream);
  else if (tankController)
    SerializeTank(stream);
}

namespace {

// The drivetrain's numbers travel in thousandths: a parked vehicle's physics settles by millionths, which would
// otherwise send them in every update.
constexpr float kStreamedStep = 1e-3f;

// Writes a value on the owner, reads it into the same field elsewhere; false once a read fails.
template <class T>
bool Sync(platform::net::Stream& stream, T& value) {
  if (stream.isWriting()) {
    // 12.34567 goes out as about 12.346, and 0.0004 as 0. Only the sent number is rounded; the
    // owner's field keeps its full precision.
    if constexpr (std::is_same_v<T, float>) stream.SendNext(std::round(value / kStreamedStep) * kStreamedStep);
    else stream.SendNext(value);
    // Writing always reports success, so the && chains below run to their end on the owner and can
    // stop early only on a reader.
    return true;
  }
  return stream.ReceiveNext(value);
}

}  // namespace

void VehicleBehaviour::SerializeCar(platform::net::Stream& stream) {
  auto& c = *controller;
  // && evaluates from left to right, so the order of this list is the order on the wire.
  if (!(Sync(stream, c.speed) && Sync(stream, c.steerAngle) && Sync(stream, c.rawEngineRPM) &&
        Sync(stream, c.engineRPM) && Sync(stream, c.canGoReverseNow) && Sync(stream, c.brakeSoundVolume) &&
        Sync(stream, c.direction) && Sync(stream, c.engineRunning) && Sync(stream, c.gasInput) &&
        Sync(stream, c.boostInput) && Sync(stream, c.brakeInput) && Sync(stream, c.handbrakeInput) &&
        Sync(stream, c.changingGear)))
    return;
  auto wheels = c.Wheels();
  float noVolume = 0;
  bool noSlip = false;
  for (const auto& w : wheels)
    if (!Sync(stream, w ? w->sourceVolume : noVolume)) return;
  for (const auto& w : wheels)
    if (!Sync(stream, w ? w->totalSlipGreaterThanPhysicsFrictions : noSlip)) return;
}

void VehicleBehaviour::SerializeTank(platform::net::Stream& stream) {
  auto& t = *tankController;
  for (float& a : t.leftTrackRotation)
    if (!Sync(stream, a)) return;
  for (float& a : t.rightTrackRotation)
    if (!Sync(stream, a)) return;
  // The result is not needed, as nothing is streamed after this chain; the && merely stops reading
  // at the first failure.
  Sync(stream, t.idleAudioPitch) && Sync(stream, t.runningAudioPitch) && Sync(stream, t.runningAudioVolume) &&
      Sync(stream, t.speed) && Sync(stream, t.defaultSteerAngle) && Sync(stream, t.acceleration) &&
      Sync(stream, t.lastVelocity) && Sync(stream, t.engineRPM) && Sync(stream, t.motorInput) &&
      Sync(stream, t.steerInput);
}

}  // namespace game
