/*
 * Seats and unseats the local driver and carries the motion state that the vehicle classes share.
 * EnterVehicle fills in the detector, the ammo display and the crosshair; DriverStep then runs in
 * each driven frame and may end in Exit, which undoes that seating and informs the other copies
 * through remote calls. The writing side of SerializeMotion sends the pose, while the reading side
 * stores it in remotePos, remoteVel and remoteRot for the derived class to apply. Derived classes
 * supply the layer, the exit point and the hooks, and must call Awake from their own override.
 */
#include "vehicles/DrivableVehicle.h"

#include "core/GameResources.h"
#include "core/Settings.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "net/PlayerNetworkController.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/FPSMouseLook.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/NetworkTemplate.h"
#include "vehicles/VehicleDamage.h"

namespace game {

namespace {

constexpr float kExitKeyDelay = 0.5f;  // seconds seated before E leaves again
constexpr float kAimLift = 0.15f;      // the aim ray starts this far above the camera

void LockCursor() {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

}  // namespace

template <class T>
void DrivableVehicle::DescribeShared(platform::TypeInfo<T>& t) {
  // The two messages are registered under their protocol names because Call sends them by the same
  // names, over the network or to the object itself.
  t.field("teamName", &DrivableVehicle::teamName)
      .field("kind", &DrivableVehicle::kind)
      .field("Weapons", &DrivableVehicle::Weapons)
      .field("CameraForwardOffset", &DrivableVehicle::CameraForwardOffset)
      .field("CameraHorizontalOffset", &DrivableVehicle::CameraHorizontalOffset)
      .field("CameraVerticalOffset", &DrivableVehicle::CameraVerticalOffset)
      .field("AltCameraForwardOffset", &DrivableVehicle::AltCameraForwardOffset)
      .field("AltCameraHorizontalOffset", &DrivableVehicle::AltCameraHorizontalOffset)
      .field("AltCameraVerticalOffset", &DrivableVehicle::AltCameraVerticalOffset)
      .field("CrossHair", &DrivableVehicle::CrossHair)
      .field("ReloadClip", &DrivableVehicle::ReloadClip)
      .message(protocol::StopAudios.name, &DrivableVehicle::StopAudios)
      .message(protocol::NotifyExitVehicle.name, &DrivableVehicle::NotifyExitVehicle);
}
// The template's body is in this source file, so each class that uses it needs an instantiation
// here; without one its Describe would not link.
template void DrivableVehicle::DescribeShared(platform::TypeInfo<VehicleBehaviour>& t);
template void DrivableVehicle::DescribeShared(platform::TypeInfo<HelicopterBehaviour>& t);

void DrivableVehicle::Awake() {
  r = GetComponent<platform::Rigidbody>();
  // Until the first stream arrives a copy stays where it was made.
  remotePos = transform().position();
  remoteRot = transform().rotation();
  // Every copy takes in the projectiles the driver makes over the network.
  for (const auto& weapon : Weapons)
    if (weapon.InstantiateOverNetwork) AcceptNetworkTemplate(weapon.Projectile, world());
}

platform::Ref<platform::net::NetworkView> DrivableVehicle::view() const {
  return GetComponent<platform::net::NetworkView>();
}

bool DrivableVehicle::OwnedHere() const { return platform::vehicles::OwnedHere(gameObject()); }

// A vehicle without a network view only gets these calls from itself through Call, so they are
// accepted. With a view, the sender must be its present controller.
bool DrivableVehicle::FromController(const platform::CallInfo& info) const {
  auto v = view();
  return !v || info.sender == v->controller();
}

void DrivableVehicle::SetLayerReprocically(platform::GameObject& origin, int layer) {
  origin.SetLayer(layer);
  for (int i = 0; i < origin.transform().childCount(); ++i)
    SetLayerReprocically(origin.transform().GetChild(i).gameObject(), layer);
}

bool DrivableVehicle::StartShared() {
  if (Weapons.empty()) {
    world().log().Error("the vehicle \"" + name() + "\" has no weapon, so it does not start");
    return false;
  }
  kind.SetActor(gameObject());
  return true;
}

void DrivableVehicle::EnterVehicle() {
  // Arms CountInactivity: a vehicle that was never entered is not counted, however long it stands.
  PlayerEnteredAtLeastOneTime = true;
  if (auto detector = VehicleDetector::instance.get()) {
    detector->CurrentVehicle = platform::Ref<platform::Transform>(transform());
    detector->mode = ChaseMode();
    detector->VehicleForwardOffset = CameraForwardOffset;
    detector->VehicleHorizontalOffset = CameraHorizontalOffset;
    detector->VehicleVerticalOffset = CameraVerticalOffset;
    detector->AltVehicleForwardOffset = AltCameraForwardOffset;
    detector->AltVehicleHorizontalOffset = AltCameraHorizontalOffset;
    detector->AltVehicleVerticalOffset = AltCameraVerticalOffset;
  }
  IsBeingDriven = true;
  if (auto ammo = AmmoDisplay::instance.get()) {
    ammo->CurrentVehicle = platform::Ref<platform::GameObject>(gameObject());
    ammo->mode = AmmoDisplayMode::Vehicle;
  }
  LockCursor();
  // Restarts the wait before the exit key works, which DriverStep counts up.
  EnterTimer = 0;
  SetVehicleLayer(kDrivenLayer);
  OnEntered();
  if (auto hud = IngameInterface::instance.get()) hud->ShowCrosshair(CrossHair);
  // A driver that another client recorded here is put out.
  if (PlayerInside)
    if (auto driver = PlayerInside->GetComponent<platform::net::NetworkView>(); driver && !driver->isMine())
      ForceExitVehicle();
}

void DrivableVehicle::ExitVehicle() { Exit(true); }
void DrivableVehicle::ForceExitVehicle() { Exit(false); }

// With checkOwner set, a client that does not own the vehicle only puts the layer back and leaves
// the rest alone. Without it the whole exit runs whoever owns the vehicle, which EnterVehicle
// needs to put out a driver recorded by another client.
void DrivableVehicle::Exit(bool checkOwner) {
  // Sent ahead of the owner check, but FromController makes each copy drop it unless the sender
  // controls the vehicle.
  Call(protocol::StopAudios);
  if (checkOwner && !OwnedHere()) {
    SetVehicleLayer(0);
    return;
  }
  auto detector = VehicleDetector::instance.get();
  auto player = detector ? detector->GetComponentInParent<PlayerNetworkController>() : nullptr;
  if (player) player->vehicleTransitionTimer = 0;
  if (detector) {
    detector->mode = VehicleDetector::CameraMode::FPS;
    detector->transform().SetLocalPosition(detector->OriginalPos);
    if (auto controller = detector->controller) {
      // The controller is placed before it is enabled, so one that was off during the ride starts
      // to act at the exit point and not at its old position.
      controller->transform().SetPosition(ExitPoint());
      controller->SetEnabled(true);
      detector->transform().SetRotation(controller->transform().rotation());
    }
    detector->TimeSinceExittedVehicle = 0;
    if (detector->mouseLook) detector->mouseLook->SetEnabled(true);
  }
  IsBeingDriven = false;
  // Two units up in the world and five to the vehicle's left. HelicopterBehaviour::ExitPoint uses
  // the same offsets, so change both together or the controller and the teleport message will
  // disagree.
  platform::vec3 teleport = transform().position() + 2.0f * platform::axis::up - 5.0f * transform().right();
  if (player)
    if (auto playerView = player->GetComponent<platform::net::NetworkView>())
      protocol::TeleportPosition.Send(*playerView, teleport);
  LockCursor();
  if (auto ammo = AmmoDisplay::instance.get()) {
    ammo->CurrentVehicle = nullptr;
    ammo->mode = AmmoDisplayMode::Player;
  }
  if (auto settings = Settings::instance.get()) settings->Sensitivity = settings->OriginalSensitivity;
  SetVehicleLayer(0);
  // Runs after IsBeingDriven is cleared and the layer is back, so the derived class sees an
  // undriven vehicle.
  OnExited();
  IsShooting = false;
  if (detector) detector->CurrentVehicle = nullptr;
  if (auto hud = IngameInterface::instance.get()) hud->HideCrosshair();
  // Clears PlayerInside on the copies that accept the sender, which is why it goes through Call
  // and is not a plain assignment.
  Call(protocol::NotifyExitVehicle);
}

void DrivableVehicle::StopAudios(const platform::CallInfo& info) {
  if (!FromController(info)) return;
  for (const auto& source : gameObject().GetComponentsInChildren<platform::AudioSource>(true)) source->Stop();
}

void DrivableVehicle::NotifyExitVehicle(const platform::CallInfo& info) {
  if (FromController(info)) PlayerInside = nullptr;
}

// A true result means Exit has already run, so the caller should skip the rest of its driving work
// for this frame.
bool DrivableVehicle::DriverStep() {
  EnterTimer += world().time().deltaTime();
  auto hud = IngameInterface::instance.get();
  bool playing = !hud || hud->curScreen == -1;
  if (playing) LockCursor();
  // With the delay of 0.5, a press 0.4 seconds after entry is ignored and one at 0.5 leaves. The
  // key also does nothing while the HUD shows a screen, that is while curScreen is not -1.
  if (playing && EnterTimer >= kExitKeyDelay && world().input().GetKeyDown("E")) {
    ExitVehicle();
    return true;
  }
  return false;
}

// The time adds up over separate empty spells. With a limit of 10, six seconds empty, a drive and
// then a little over four more seconds empty are enough to destroy the vehicle.
void DrivableVehicle::CountInactivity(float limitSeconds) {
  if (IsBeingDriven || !PlayerEnteredAtLeastOneTime || destroying_) return;
  timeWithoutPlayerInside += world().time().deltaTime();
  if (timeWithoutPlayerInside <= limitSeconds) return;
  world().log().Info("Destroying Vehicle because of inactivity");
  // Set before the damage is dealt, so later frames return early and do not deal it again.
  destroying_ = true;
  if (auto damage = GetComponent<VehicleDamage>()) damage->ApplyDamage(1e10f);
}

std::optional<platform::RaycastHit> DrivableVehicle::CastAimRay() const {
  auto camera = platform::Camera::main(world());
  // No camera and no hit both come back as an empty result, so callers need a fallback aim point.
  if (!camera) return std::nullopt;
  const platform::Transform& eye = camera->transform();
  return world().system<platform::PhysicsWorld>().Raycast(eye.position() + kAimLift * eye.up(), eye.forward());
}

// Both sides must keep the same order, because the values carry no names and derived classes go on
// with the same stream. Reading stops at the first value that fails, and the ones before it stay
// stored.
bool DrivableVehicle::SerializeMotion(platform::net::Stream& stream) {
  if (stream.isWriting()) {
    stream.SendNext(IsBeingDriven);
    stream.SendNext(transform().position());
    // A vehicle without a rigidbody still sends a zero velocity, so that the rotation stays the
    // fourth value.
    stream.SendNext(r ? r->velocity() : platform::vec3(0));
    stream.SendNext(transform().rotation());
    return true;
  }
  return stream.ReceiveNext(IsBeingDriven) && stream.ReceiveNext(remotePos) && stream.ReceiveNext(remoteVel) &&
         stream.ReceiveNext(remoteRot);
}

}  // namespace game
