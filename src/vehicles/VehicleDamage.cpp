/*
 * Carries a vehicle from its first hit to its wreck. ApplyDamage sends a remote call, whose
 * handler limits the amount and passes it to Hurt; without a network view, uncredited damage goes
 * to Hurt directly. Hurt lowers Health and, once that is used up, deals with the driver before the
 * owner's copy runs Wreck. Separately, the trigger events flip InsidePerimeter, and Update counts
 * time while it is false. OnGUI draws the two fading values that the hits set.
 */
#include "vehicles/VehicleDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameResources.h"
#include "core/IngameFeedback.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/ui/gui.h"
#include "platform/world.h"
#include "player/PlayerDamage.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/NetworkTemplate.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleSpawn.h"

namespace game {

namespace {

constexpr float kDriverDeath = 10000;
constexpr float kPerimeterDeath = 100000;
constexpr float kFlash = 2;        // the alpha a hit starts a flash or marker at, fading from there
constexpr float kFadeRate = 2;     // of the way to nothing, per second
constexpr float kMarkerSize = 26;  // pixels
constexpr int kOverlayDepth = 10;

// Whatever a peer sends, damage is a finite amount of at least nothing.
float Sane(float damage) {
  // A NaN would turn Health into NaN, which fails the Health > 0 test in Hurt and would wreck the
  // vehicle; a negative amount would heal it.
  if (std::isnan(damage) || damage < 0) return 0;
  // An infinite hit still destroys: 100 minus the largest float is far below zero.
  return std::isinf(damage) ? std::numeric_limits<float>::max() : damage;
}

bool IsPerimeter(const platform::Collider& other) { return other.gameObject().name() == VehicleDamage::kPerimeter; }

}  // namespace

void VehicleDamage::Describe(platform::TypeInfo<VehicleDamage>& t) {
  t.field("Health", &VehicleDamage::Health)
      .field("VehicleDeadRagdoll", &VehicleDamage::VehicleDeadRagdoll)
      .field("guiSKin", &VehicleDamage::guiSKin)
      .field("bloodyScreen", &VehicleDamage::bloodyScreen)
      .field("hitMarkTexture", &VehicleDamage::hitMarkTexture)
      .message(protocol::GetVehicleDamage.name, &VehicleDamage::GetVehicleDamage)
      .message(protocol::GetVehicleDamageBy.name, &VehicleDamage::GetVehicleDamageBy);
}
PLATFORM_COMPONENT(VehicleDamage);

void VehicleDamage::Awake() {
  // Every copy knows the wreck's name before the owner makes one.
  AcceptNetworkTemplate(VehicleDeadRagdoll, world());
}

void VehicleDamage::Start() {
  // The spawners keep clear of the vehicles standing near them.
  if (auto handler = VehicleHandler::instance.get()) handler->Vehicles.push_back(Self<VehicleDamage>());
}

void VehicleDamage::OnDestroy() {
  // Besides this vehicle, entries whose vehicle is already gone are swept out. The handler itself
  // may be gone first when a scene ends.
  if (auto handler = VehicleHandler::instance.get())
    std::erase_if(handler->Vehicles, [this](const auto& v) { return !v || v.get() == this; });
}

bool VehicleDamage::Owned() const { return platform::vehicles::OwnedHere(gameObject()); }

bool VehicleDamage::Driven() const {
  auto vehicle = GetComponent<DrivableVehicle>();
  return vehicle && vehicle->IsBeingDriven;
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
  // Players can be credited only with damage they send themselves; a call that names someone else
  // is dropped.
  if (damager != info.sender) return;
  // Must come before the seat test below: the shooter's copy has no PlayerInside and would return
  // there without a marker.
  if (platform::net::Network::Of(world()).IsLocal(damager) && Driven()) fadeValue = kFlash;
  // Only the driver's own client knows its driver: an empty vehicle loses no health to bullets.
  auto vehicle = GetComponent<DrivableVehicle>();
  if (!vehicle || !vehicle->PlayerInside) return;
  Hurt(Sane(damage), damager);
}

void VehicleDamage::Hurt(float damage, std::optional<platform::PlayerId> damager) {
  auto vehicle = GetComponent<DrivableVehicle>();
  // The driver's death and the wreck go once the seat is given up and the wreck is made.
  platform::World::KeepWhole kept(world(), {&gameObject(), vehicle ? vehicle->PlayerInside.get() : nullptr});
  Health -= damage;
  // Starting at 2 rather than 1, the flash stays at or above full alpha for about a third of a
  // second before it visibly fades.
  if (vehicle && vehicle->IsBeingDriven && Owned()) fadeValueB = kFlash;
  if (Health > 0) return;
  if (vehicle) {
    if (auto spawner = vehicle->origin) spawner->NotifyVehicleDestroyed();
    // PlayerInside is known on the driver's own client, so the body call, the death and the exit
    // happen there and not on each copy.
    if (auto driver = vehicle->PlayerInside) {
      if (driver->GetComponent<PlayerNetworkController>())
        if (auto view = driver->GetComponent<platform::net::NetworkView>()) protocol::HideBody.Send(*view);
      if (auto health = driver->GetComponent<PlayerDamage>()) {
        // With a damager the driver's death is credited to that player; otherwise the form without
        // credit is used.
        if (damager)
          health->TotalDamage(kDriverDeath, *damager);
        else
          health->TotalDamage(kDriverDeath);
      }
      vehicle->ExitVehicle();
    }
    if (auto manager = RoomMultiplayerMenu::instance.get()) manager->RemoveActiveVehicle(vehicle->kind.name);
  }
  // Restricted to the owner so that the room gets one wreck instead of one per client. The flag
  // covers hits that arrive before the vehicle is gone.
  if (!FinalDamageCalledAlready && Owned()) Wreck();
}

void VehicleDamage::Wreck() {
  FinalDamageCalledAlready = true;
  auto& network = platform::net::Network::Of(world());
  // Without a usable name no wreck appears, but the vehicle is still removed below.
  if (std::string name = NetworkTemplateName(VehicleDeadRagdoll, world()); !name.empty())
    network.Instantiate(name, transform().position(), platform::kIdentity);
  auto view = GetComponent<platform::net::NetworkView>();
  // The removal must match how the object came to be: a plain local object, one placed in the
  // scene, or one made over the network.
  if (!view)
    world().Destroy(gameObject());
  else if (view->isSceneView())
    network.DestroySceneObject(gameObject());
  else
    network.Destroy(gameObject());
}

void VehicleDamage::Update() {
  float dt = world().time().deltaTime();
  // At 0.02 seconds a frame the fraction is 0.04, so 2 falls to 1.92 and then to about 1.84. The
  // clamp matters on a long frame: one full second would give 2 and swing the alpha to -2, where
  // the clamp ends it at 0.
  float fade = platform::math::Clamp01(kFadeRate * dt);
  fadeValue -= fadeValue * fade;
  fadeValueB -= fadeValueB * fade;
  if (!InsidePerimeter && Owned()) WatchPerimeter(dt);
}

void VehicleDamage::WatchPerimeter(float dt) {
  // Only OnTriggerEnter sets this back to 0, so time outside adds up even when the driver changes.
  timeOutsidePerimeter += dt;
  auto resources = GameResources::instance.get();
  // Reaching the limit exactly already counts as too long. Without GameResources there is no limit
  // to compare with, and nobody dies.
  if (!resources || timeOutsidePerimeter < resources->OutOfPerimeterSeconds) return;
  // Once the driver is gone the vehicle is left standing for the inactivity rule.
  auto vehicle = GetComponent<DrivableVehicle>();
  auto driver = vehicle ? vehicle->PlayerInside : nullptr;
  auto health = driver ? driver->GetComponent<PlayerDamage>() : nullptr;
  if (!health) return;
  health->TotalDamage(kPerimeterDeath);
  vehicle->ExitVehicle();
}

void VehicleDamage::OnTriggerExit(platform::Collider& other) {
  // Other trigger volumes are passed over, and only the owner keeps the perimeter state, so other
  // copies show no warning.
  if (!IsPerimeter(other) || !Owned()) return;
  if (auto notice = IngameFeedback::instance.get()) notice->ShowFeedback(kOutOfPerimeter, 10);
  InsidePerimeter = false;
}

void VehicleDamage::OnTriggerEnter(platform::Collider& other) {
  if (!IsPerimeter(other) || !Owned()) return;
  if (auto notice = IngameFeedback::instance.get()) notice->CloseFeedback();
  timeOutsidePerimeter = 0;
  InsidePerimeter = true;
}

void VehicleDamage::OnGUI() {
  namespace gui = platform::gui;
  // What this pass sets is put back for the components that draw after it.
  platform::gui::GUISkin skinBefore = gui::skin();
  platform::Color colorBefore = gui::color();
  int depthBefore = gui::depth();
  float w = static_cast<float>(gui::ScreenWidth());
  float h = static_cast<float>(gui::ScreenHeight());
  if (Owned()) {
    gui::SetSkin(guiSKin);
    gui::SetColor({1, 1, 1, fadeValueB});
    gui::SetDepth(kOverlayDepth);
    if (bloodyScreen) gui::DrawTexture({0, 0, w, h}, bloodyScreen);
  } else {
    gui::SetColor({1, 1, 1, fadeValue});
    // Centred by taking half the marker off the middle: on an 800 by 600 screen its corner lies at
    // (387, 287).
    if (hitMarkTexture)
      gui::DrawTexture({w / 2 - kMarkerSize / 2, h / 2 - kMarkerSize / 2, kMarkerSize, kMarkerSize}, hitMarkTexture);
  }
  gui::SetColor(colorBefore);
  gui::SetDepth(depthBefore);
  gui::SetSkin(skinBefore);
}

}  // namespace game
