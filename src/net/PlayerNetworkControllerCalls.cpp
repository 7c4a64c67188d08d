// The character's remote calls: its announcement, the relay of the owner's shots, and the seat calls of the
// vehicles. Only the character's owner may make them.

#include <array>
#include <cmath>
#include <string>

#include "net/PlayerNetworkController.h"
#include "net/PlayerSync.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

// The messages a relayed shot may become on the weapon model.
constexpr std::array kShotKinds = {protocol::message::syncMachineGun, protocol::message::syncShotGun,
                                   protocol::message::syncGrenadeLauncher, protocol::message::syncKnife};

bool IsShotKind(const std::string& name) {
  for (const char* kind : kShotKinds)
    if (name == kind) return true;
  return false;
}

}  // namespace

// The handlers of remote calls below ask this first and change nothing on false. A character
// without a view has no owner to compare the sender with, so its calls pass.
bool PlayerNetworkController::FromOwner(const char* call, const platform::CallInfo& info) const {
  if (!view_ || info.sender == view_->owner()) return true;
  world().log().Error(std::string("PlayerNetworkController: dropped \"") + call + "\" on view " +
                      std::to_string(viewID()) + " from actor " + std::to_string(info.sender.actor) +
                      ", who does not own the character");
  return false;
}

void PlayerNetworkController::ISpawnedCall(const platform::CallInfo& info) {
  if (!FromOwner(protocol::ISpawned.name, info)) return;
  // With no spectator manager the announcement changes nothing.
  if (auto survivors = WaveHumanSpectatorManager::instance.get())
    survivors->PlayerSpawned(transform().root().gameObject());
}

// ---- shots

void PlayerNetworkController::RelayShot(const char* kind, float value, bool rapid) {
  // Both calls carry the name SyncWeaponsRPC, so either ends in the method of that name on the
  // other copies; they differ only in delivery. Without a view nothing is sent.
  if (view_) (rapid ? protocol::SyncRapidShotRPC : protocol::SyncWeaponsRPC).Send(*view_, kind, value);
}

void PlayerNetworkController::syncMachineGun(float errorAngle) {
  RelayShot(protocol::message::syncMachineGun, errorAngle, true);
}
void PlayerNetworkController::syncShotGun(int fractions) {
  // The relay has one float for every kind of shot, so a count of 8 travels as 8.0.
  RelayShot(protocol::message::syncShotGun, static_cast<float>(fractions), true);
}
void PlayerNetworkController::syncGrenadeLauncher(float initialSpeed) {
  RelayShot(protocol::message::syncGrenadeLauncher, initialSpeed);
}
void PlayerNetworkController::syncKnife() { RelayShot(protocol::message::syncKnife, 0); }

void PlayerNetworkController::SyncWeaponsRPC(std::string functionName, float Value, const platform::CallInfo& info) {
  if (!FromOwner(protocol::SyncWeaponsRPC.name, info)) return;
  // The name decides which method SendMessage runs on the weapon, so anything but the four kinds
  // stops here.
  if (!IsShotKind(functionName)) {
    world().log().Error("PlayerNetworkController: dropped a relayed shot of unknown kind \"" + functionName +
                        "\" on view " + std::to_string(viewID()));
    return;
  }
  // ShowWeaponInHand picks this model; while no model matches the owner's weapon name it is null
  // and the shot is passed over.
  if (currentActiveWeapon) currentActiveWeapon->SendMessage(functionName, Value);
}

// ---- seats

platform::GameObject* PlayerNetworkController::SeatHiddenChild() const {
  const platform::Transform& root = transform();
  // Index 3 needs at least four children; with three or fewer the callers get null and skip the
  // step.
  return root.childCount() > kSeatHiddenChild ? &root.GetChild(kSeatHiddenChild).gameObject() : nullptr;
}

void PlayerNetworkController::SetBodyShown(bool shown) {
  for (auto& renderer : RenderersToDisableOnEnterVehicle)
    if (renderer) renderer->SetEnabled(shown);
  for (auto& object : objectsToShiftOnEnterExitVehicle)
    if (object) object->SetActive(shown);
}

void PlayerNetworkController::SetSeatedControls(bool seated) {
  if (auto own = GetComponent<platform::CharacterController>()) own->SetEnabled(!seated);
  SetBodyShown(!seated);
  if (playerIsOurs)
    for (auto& component : componentsToShiftWhenEnterExitVehicle)
      if (component) component->SetEnabled(!seated);
}

void PlayerNetworkController::SetOnVehicle(int viewID) {
  std::string line = "SetOnVehicle viewId " + std::to_string(viewID);
  world().log().Info(line);
  if (!playerIsOurs)
    if (platform::GameObject* seat = SeatHiddenChild()) seat->SetActive(false);
  // CurrentVehicle changes only when the view is found; otherwise the line is logged as an error,
  // and the steps after it still hide the character and list it as seated.
  if (auto vehicle = platform::net::Network::Of(world()).FindView(viewID)) {
    CurrentVehicle = &vehicle->transform();
    platform::GameObject& body = vehicle->gameObject();
    body.SetTag(kVehicleTag);
    // The driver keeps the layer its vehicle gave itself, so that its own aim passes through it.
    if (!vehicle->isMine()) {
      body.SetLayer(0);
      for (int i = 0; i < body.transform().childCount(); ++i) body.transform().GetChild(i).gameObject().SetLayer(0);
    }
  } else {
    world().log().Error(line);
  }
  SetSeatedControls(true);
  if (auto inventory = GetComponentInChildren<WeaponManager>(true)) inventory->HideAllWeapons();
  // The parameter hides the method viewID(), so this-> is needed to get the character's own id as
  // the key; the vehicle's id is the value.
  PlayerSync::AddToList(this->viewID(), viewID);
}

void PlayerNetworkController::TeleportPosition(platform::vec3 newPos) {
  // A vehicle destroyed meanwhile leaves nothing to tag, but the character still gets out.
  if (CurrentVehicle) CurrentVehicle->gameObject().SetTag(kVehicleTag);
  CurrentVehicle = nullptr;
  // The move comes before SetSeatedControls(false), so the character controller is still off from
  // the seat and comes on again at the new place.
  transform().SetPosition(newPos);
  if (!playerIsOurs)
    if (platform::GameObject* seat = SeatHiddenChild()) seat->SetActive(true);
  SetSeatedControls(false);
  // The seat put the own guns away; the inventory takes its gun in again on its next frame on foot, also
  // when the seat was left before the inventory saw it taken.
  if (playerIsOurs)
    if (auto inventory = GetComponentInChildren<WeaponManager>(true)) inventory->inVehicle = true;
  // Takes the character off the table the master hands to newcomers, so that they do not seat it
  // again; for a character not listed this does nothing.
  PlayerSync::RemoveToList(viewID());
}

// Unlike a seat, this leaves the collider, the owner's components and the seat table as they are.
// TeleportPosition shows the body again through SetSeatedControls.
void PlayerNetworkController::HideBody() { SetBodyShown(false); }

void PlayerNetworkController::SetOnVehicleCall(int viewID, const platform::CallInfo& info) {
  if (FromOwner(protocol::SetOnVehicle.name, info)) SetOnVehicle(viewID);
}

void PlayerNetworkController::TeleportPositionCall(platform::vec3 newPos, const platform::CallInfo& info) {
  if (!FromOwner(protocol::TeleportPosition.name, info)) return;
  // A NaN coordinate would stick: Follow interpolates from the current position, and a sum with
  // NaN is NaN again. The check stands before TeleportPosition, so a refused call leaves the
  // character in its seat.
  if (!std::isfinite(newPos.x) || !std::isfinite(newPos.y) || !std::isfinite(newPos.z)) {
    world().log().Error("PlayerNetworkController: dropped \"TeleportPosition\" on view " + std::to_string(viewID()) +
                        " to a point that is not a number");
    return;
  }
  TeleportPosition(newPos);
}

void PlayerNetworkController::HideBodyCall(const platform::CallInfo& info) {
  if (FromOwner(protocol::HideBody.name, info)) HideBody();
}

}  // namespace game
