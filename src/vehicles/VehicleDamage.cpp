#include "vehicles/VehicleDamage.h"

#include <cmath>
#include <limits>

#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "player/PlayerDamage.h"
#include "vehicles/DrivableVehicle.h"

namespace game {

namespace {

constexpr float kDriverDeath = 10000;
constexpr const char* kResourcesFolder = "resources/";

// Whatever a peer sends, damage is a finite amount of at least nothing.
float Sane(float damage) {
  if (std::isnan(damage) || damage < 0) return 0;
  return std::isinf(damage) ? std::numeric_limits<float>::max() : damage;
}

}  // namespace

void VehicleDamage::Describe(platform::TypeInfo<VehicleDamage>& t) {
  t.field("Health", &VehicleDamage::Health)
      .field("VehicleDeadRagdoll", &VehicleDamage::VehicleDeadRagdoll)
      .message(protocol::GetVehicleDamage.name, &VehicleDamage::GetVehicleDamage)
      .message(protocol::GetVehicleDamageBy.name, &VehicleDamage::GetVehicleDamageBy);
}
PLATFORM_COMPONENT(VehicleDamage);

void VehicleDamage::Awake() {
  // Every copy knows the wreck's name before the owner makes one.
  if (std::string name = WreckName(); !name.empty())
    platform::net::Network::Of(world()).client().RegisterNetworkTemplate(name);
}

std::string VehicleDamage::WreckName() const {
  if (!VehicleDeadRagdoll) return {};
  const std::string& path = VehicleDeadRagdoll->path();
  if (path.rfind(kResourcesFolder, 0) == 0) return path.substr(std::string(kResourcesFolder).size());
  world().log().Error("the wreck \"" + path + "\" is not under resources/, so it cannot travel to a room");
  return {};
}

void VehicleDamage::ApplyDamage(float damage) {
  if (auto view = GetComponent<platform::net::NetworkView>())
    protocol::GetVehicleDamage.Send(*view, damage);
  else
    Hurt(Sane(damage), std::nullopt);
}

void VehicleDamage::ApplyDamage(float damage, platform::PlayerId damager) {
  if (auto view = GetComponent<platform::net::NetworkView>()) protocol::GetVehicleDamageBy.Send(*view, damage, damager);
}

void VehicleDamage::GetVehicleDamage(float damage, const platform::CallInfo&) { Hurt(Sane(damage), std::nullopt); }

void VehicleDamage::GetVehicleDamageBy(float damage, platform::PlayerId damager, const platform::CallInfo& info) {
  if (damager != info.sender) return;
  // Only the driver's own client knows its driver: an empty vehicle loses no health to bullets.
  auto vehicle = GetComponent<DrivableVehicle>();
  if (!vehicle || !vehicle->PlayerInside) return;
  Hurt(Sane(damage), damager);
}

void VehicleDamage::Hurt(float damage, std::optional<platform::PlayerId> damager) {
  Health -= damage;
  if (Health > 0) return;
  if (auto vehicle = GetComponent<DrivableVehicle>()) {
    if (auto driver = vehicle->PlayerInside) {
      if (driver->GetComponent<PlayerNetworkController>())
        if (auto view = driver->GetComponent<platform::net::NetworkView>()) protocol::HideBody.Send(*view);
      if (auto health = driver->GetComponent<PlayerDamage>()) {
        if (damager)
          health->TotalDamage(kDriverDeath, *damager);
        else
          health->TotalDamage(kDriverDeath);
      }
      vehicle->ExitVehicle();
    }
    if (auto manager = RoomMultiplayerMenu::instance.get()) manager->RemoveActiveVehicle(vehicle->kind.name);
  }
  if (!FinalDamageCalledAlready && platform::vehicles::OwnedHere(gameObject())) Wreck();
}

void VehicleDamage::Wreck() {
  FinalDamageCalledAlready = true;
  auto& network = platform::net::Network::Of(world());
  if (std::string name = WreckName(); !name.empty()) network.Instantiate(name, transform().position(), platform::kIdentity);
  auto view = GetComponent<platform::net::NetworkView>();
  if (view && !view->isSceneView())
    network.Destroy(gameObject());
  else
    world().Destroy(gameObject());
}

}  // namespace game
