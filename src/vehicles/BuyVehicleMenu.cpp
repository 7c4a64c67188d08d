/*
 * Opens and closes a shop's panel and puts the chosen vehicle into the world. BuyVehicle walks
 * SpawnPoints in order, asks Occupied about each one and uses the first that is free, creating the
 * vehicle over the network in a room and locally outside one. Whether a point was found or not, it
 * ends with the panel closed and a popup shown. Price, level and ownership are not checked here,
 * so the caller must have settled them.
 */
#include "vehicles/BuyVehicleMenu.h"

#include "core/Audio.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "vehicles/BuyVehicleButton.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/NetworkTemplate.h"
#include "vehicles/VehicleBehaviour.h"

namespace game {

namespace {

constexpr float kPopupSeconds = 2;
constexpr float kProbeRadius = 3;
// With this lift, the radius of 3 and the length of 5, the probe covers from 5 units above a spawn
// point (2 + 3) down to 6 below it (2 - 5 - 3).
constexpr float kProbeLift = 2;
constexpr float kProbeLength = 5;

}  // namespace

void BuyVehicleMenu::Describe(platform::TypeInfo<BuyVehicleMenu>& t) {
  t.field("buyMenu", &BuyVehicleMenu::buyMenu)
      .field("m_buySound", &BuyVehicleMenu::m_buySound)
      .field("SpawnPoints", &BuyVehicleMenu::SpawnPoints)
      .message("ShowMenu", &BuyVehicleMenu::ShowMenu)
      .message("HideMenu", &BuyVehicleMenu::HideMenu);
}
PLATFORM_COMPONENT(BuyVehicleMenu);

void BuyVehicleMenu::Awake() {
  Instance = Self<BuyVehicleMenu>();
  // Every client takes in the vehicles any player takes out here.
  if (buyMenu)
    for (const auto& entry : buyMenu->GetComponentsInChildren<BuyVehicleButton>(true))
      AcceptNetworkTemplate(entry->vehicleTemplate, world());
}

void BuyVehicleMenu::ShowMenu() {
  // The panel on screen is the one the shop's messages close, in a map with several shops too.
  Instance = Self<BuyVehicleMenu>();
  if (buyMenu) buyMenu->SetActive(true);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

// BuyVehicle calls this on success and on failure alike, so movement is handed back to the player
// in both cases.
void BuyVehicleMenu::HideMenu() {
  if (buyMenu) buyMenu->SetActive(false);
  if (auto manager = RoomMultiplayerMenu::instance.get()) {
    manager->UnlockMovementResumeGame();
    manager->isPaused = false;
  }
}

bool BuyVehicleMenu::Occupied(const platform::Transform& point) const {
  auto holdsSomeone = [](const platform::Collider& collider) {
    // Colliders may sit on child objects, so the test looks at the root. Scenery has none of the
    // three components there and does not block a point.
    const platform::GameObject& root = collider.transform().root().gameObject();
    return root.GetComponent<PlayerNetworkController>() || root.GetComponent<VehicleBehaviour>() ||
           root.GetComponent<HelicopterBehaviour>();
  };
  auto& physics = world().system<platform::PhysicsWorld>();
  platform::vec3 from = point.position() + kProbeLift * platform::axis::up;
  // The sweep passes over what the sphere already touches where it starts, which counts too.
  for (const auto& collider : physics.OverlapSphere(from, kProbeRadius))
    if (collider && holdsSomeone(*collider)) return true;
  for (const auto& hit : physics.SphereCastAll(from, kProbeRadius, -platform::axis::up, kProbeLength))
    if (hit.collider && holdsSomeone(*hit.collider)) return true;
  return false;
}

void BuyVehicleMenu::BuyVehicle(BuyVehicleButton& bvb) {
  for (const auto& point : SpawnPoints) {
    if (!point || Occupied(*point)) continue;
    auto& network = platform::net::Network::Of(world());
    // In a room the vehicle is made by its network name, so that the other clients can make their
    // copies of it.
    if (network.client().InRoom()) {
      if (std::string name = NetworkTemplateName(bvb.vehicleTemplate, world()); !name.empty())
        network.Instantiate(name, point->position(), point->rotation());
    } else if (bvb.vehicleTemplate) {
      world().Instantiate(*bvb.vehicleTemplate, point->position(), point->rotation());
    }
    Feedback::ShowPopup("You Can Drive " + bvb.VehicleName(), kPopupSeconds);
    if (auto audio = Audio::instance.get()) audio->PlaySound(m_buySound, 1, transform().position());
    HideMenu();
    return;
  }
  // Reached when the list is empty or when each point is null or occupied.
  HideMenu();
  Feedback::ShowPopup("You Can\u00B4t Use More Vehicle", kPopupSeconds);
}

}  // namespace game
