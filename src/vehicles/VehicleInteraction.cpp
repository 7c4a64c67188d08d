// The detector on foot: the interaction ray, its prompts and what E does, and entering vehicles.

#include "account/Authentication.h"
#include "core/AccountUtility.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "core/IngameFeedback.h"
#include "core/LevelRequirement.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/audio.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/presentation.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerDamage.h"
#include "vehicles/BuyVehicleMenu.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDetector.h"
#include "weapons/CameraBob.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

constexpr float kPromptSeconds = 1;
constexpr float kReentryDelay = 0.25f;  // seconds after leaving before E enters again
constexpr float kTakeoverWait = 1;      // seconds from asking for a vehicle's ownership to the seat

// An unset panel counts as not shown, so a missing menu reference does not hold back a station's
// prompt.
bool Shown(const platform::Ref<platform::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

IngameFeedback* Notice() { return IngameFeedback::instance.get().get(); }

}  // namespace

// The character: the object its controller moves, which stays the same while a driver is parked in a vehicle.
platform::GameObject& VehicleDetector::LocalPlayer() const {
  return controller ? controller->gameObject() : transform().root().gameObject();
}

bool VehicleDetector::PressedE() const { return world().input().GetKeyDown("E"); }

// An open message is left alone. OnFoot asks for its prompt on every frame the ray strikes
// something usable, and a rank or vehicle refusal still on screen is not replaced by it.
void VehicleDetector::Prompt(const char* text) const {
  if (auto* notice = Notice(); notice && !notice->IsOpened) notice->ShowFeedback(text, kPromptSeconds);
}

void VehicleDetector::OnFoot() {
  // A reload ends the on-foot frame here: there is no ray, prompt or E until it is over.
  if (wepManager && wepManager->SelectedWeapon && wepManager->SelectedWeapon->isReload) return;
  if (camBob) camBob->SetEnabled(true);
  for (const auto& object : ObjectsToDisableWhenUsingVehicle)
    if (object && !object->activeSelf()) object->SetActive(true);

  // The player's own colliders are not what it looks at.
  const platform::Transform& self = LocalPlayer().transform();
  auto& physics = world().system<platform::PhysicsWorld>();
  // The filter drops each collider below the character, so the ray goes on to what lies behind it
  // instead of stopping at the player's own body. Triggers are ignored, and anything beyond
  // maxInteractDistance is not found.
  auto hit = physics.Raycast(transform().position(), transform().forward(), maxInteractDistance,
                             platform::kDefaultQueryMask, platform::TriggerQuery::Ignore,
                             [&](const platform::Collider& c) { return !c.transform().IsChildOf(self); });
  if (!hit) return;
  platform::GameObject* struck = &hit->collider->gameObject();

  // A rank requirement on the struck object or a parent takes over the frame. Below the rank the
  // object is refused; with the rank only the vehicle tests run, so stations, collectibles and
  // shops are not reached from this branch.
  if (auto requirement = struck->GetComponentInParent<LevelRequirement>()) {
    auto auth = Authentication::instance.get();
    // Without a signed-in account a default Account is checked against the required level.
    Account account = auth && auth->MyAccount ? *auth->MyAccount : Account{};
    if (!AccountUtility::IsEnoughLevel(account, requirement->Level)) {
      if (auto* notice = Notice()) notice->ShowFeedback("Cannot use until Rank " + std::to_string(requirement->Level), kPromptSeconds);
      return;
    }
    // Looking at a ranked object that offers no entry closes the message on screen, so an earlier
    // prompt does not linger over it.
    if (VehicleTests(*struck) != Offer::Offered)
      if (auto* notice = Notice()) notice->CloseFeedback();
    return;
  }
  // Offline the single-player interaction opens the stations and picks up the collectibles.
  if (platform::net::Network::Of(world()).client().InRoom() && ObjectTests(*struck)) return;
  // The shop is tried only when no free vehicle was struck. A vehicle refused for its side ends
  // the frame, while one already being driven gives None and lets the shop test run.
  if (VehicleTests(*struck) == Offer::None) ShopTest(*struck);
}

// Returns true only after a pickup, which ends the caller's frame. A prompt or a menu just opened
// returns false, so the vehicle and shop tests still run on the same object.
bool VehicleDetector::ObjectTests(platform::GameObject& hit) {
  auto health = hit.CompareTag("BuyHealthAndAmmoObject") ? hit.GetComponent<MultiplayerBuyAmmoAndHp>() : nullptr;
  auto guns = hit.CompareTag("BuyGunObject") ? hit.GetComponent<MultiplayerBuyGunMenu>() : nullptr;
  if (health && !Shown(health->buyMenu)) {
    Prompt("Press E to buy HP and ammo");
    if (!PressedE()) return false;
    if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
    if (auto hud = IngameInterface::instance.get()) hud->SetScreen(-1);
    health->ShowMenu();
  } else if (guns && !Shown(guns->buyMenu)) {
    Prompt("Press E to buy a weapon");
    if (!PressedE()) return false;
    if (auto manager = RoomMultiplayerMenu::instance.get()) manager->isPaused = true;
    if (auto hud = IngameInterface::instance.get()) hud->SetScreen(-1);
    guns->ShowMenu();
  } else if (hit.CompareTag("PickUpObject")) {
    Prompt("Press E to pickup");
    if (!PressedE()) return false;
    PickUp(hit);
    return true;
  }
  return false;
}

void VehicleDetector::PickUp(platform::GameObject& collectible) {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return;
  std::erase(manager->activeCollectibleObjects, platform::Ref<platform::GameObject>(collectible));
  // Counted before the popup, so the third of five reads 3/5.
  int picked = ++manager->collectibleObjectsPickedup;
  Feedback::ShowPopup("You pickedup collectible object " + std::to_string(picked) + "/" +
                          std::to_string(manager->numberOfCollectibleObjectsToSpawn),
                      1);
  // The object outlives the pickup to play its sound, so it is hidden and its collider switched
  // off at once. Otherwise the ray could find it again and count it twice.
  if (auto renderer = collectible.GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(false);
  if (auto collider = collectible.GetComponent<platform::Collider>()) collider->SetEnabled(false);
  float length = 0;
  if (auto sound = collectible.GetComponent<platform::AudioSource>()) {
    sound->Play();
    if (sound->clip) length = sound->clip->length;
  }
  // A clip of 2 seconds gives removal after 3, and no clip gives removal after 1.
  world().Destroy(collectible, length + 1);
  // Equality ends the round once, on the pickup that completes the number; PickUp itself does not
  // stop later pickups from counting.
  if (picked == manager->numberOfCollectibleObjectsToSpawn) manager->GameOverFindObject();
}

// None means no undriven vehicle was struck, Refused that it belongs to the other side, and
// Offered that the prompt was asked for, whether or not the player got in.
VehicleDetector::Offer VehicleDetector::VehicleTests(platform::GameObject& hit) {
  auto car = hit.GetComponentInParent<VehicleBehaviour>();
  auto helicopter = hit.GetComponentInParent<HelicopterBehaviour>();
  DrivableVehicle* vehicle = car && !car->IsBeingDriven                  ? static_cast<DrivableVehicle*>(car.get())
                             : helicopter && !helicopter->IsBeingDriven ? helicopter.get()
                                                                        : nullptr;
  if (!vehicle) return Offer::None;
  auto manager = RoomMultiplayerMenu::instance.get();
  // Without a room manager any side's vehicle may be entered.
  bool stealing = !manager || manager->AllowVehicleStealing;
  if (!stealing && vehicle->teamName != room::LocalTeamName(world())) return Offer::Refused;
  Prompt("[E] To Enter");
  // A press within the delay is dropped, but the prompt stays: E at 0.1 seconds after leaving does
  // nothing, at 0.3 it enters.
  if (!PressedE() || TimeSinceExittedVehicle < kReentryDelay) return Offer::Offered;

  // The first table entry of this kind decides. If its actor is another object, the player is told
  // so and stays on foot; if the kind has no entry, nothing holds the entry back.
  if (manager)
    for (const auto& entry : manager->ActiveVehicles)
      if (entry.name == vehicle->kind.name) {
        if (entry.Actor().get() != &vehicle->gameObject()) {
          if (auto* notice = Notice()) notice->ShowFeedback("Your other Vehicle is still active!", kPromptSeconds);
          return Offer::Offered;
        }
        break;
      }
  auto view = vehicle->view();
  // A vehicle without a network view, or one this client already owns, is entered in this frame.
  // For another client's vehicle ownership must arrive first, so the seat is left to the routine.
  if (!view || view->isMine()) {
    EnterDirectly(*vehicle);
  } else {
    view->RequestOwnership();
    StartRoutine(EnterAfterTransfer(platform::Ref<platform::GameObject>(vehicle->gameObject())));
  }
  return Offer::Offered;
}

void VehicleDetector::ShopTest(platform::GameObject& hit) {
  if (!hit.CompareTag("BuyVehicleObject")) return;
  auto shop = hit.GetComponent<BuyVehicleMenu>();
  if (!shop || Shown(shop->buyMenu)) return;
  Prompt("[E] To Buy Vehicle");
  if (!PressedE()) return;
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
  shop->ShowMenu();
}

void VehicleDetector::EnterDirectly(DrivableVehicle& vehicle) {
  vehicle.EnterVehicle();
  auto manager = RoomMultiplayerMenu::instance.get();
  // With stealing off the side needs no change, since VehicleTests let through only a vehicle of
  // the local team.
  if (!manager || manager->AllowVehicleStealing) vehicle.teamName = room::LocalTeamName(world());
  Seat(vehicle);
}

platform::Routine VehicleDetector::EnterAfterTransfer(platform::Ref<platform::GameObject> Vehicle) {
  co_await platform::WaitForSeconds(kTakeoverWait);
  // The vehicle can be gone after the wait, which is why the routine holds a reference to the
  // object and looks up the component only now.
  if (!Vehicle) co_return;
  DrivableVehicle* vehicle = nullptr;
  if (auto car = Vehicle->GetComponent<VehicleBehaviour>())
    vehicle = car.get();
  else if (auto helicopter = Vehicle->GetComponent<HelicopterBehaviour>())
    vehicle = helicopter.get();
  if (!vehicle) co_return;
  // Seated only in a vehicle that is now this client's and still free, and only while alive.
  auto view = vehicle->view();
  auto health = LocalPlayer().GetComponent<PlayerDamage>();
  if ((view && !view->isMine()) || vehicle->IsBeingDriven || (health && health->currentHp <= 0)) co_return;
  vehicle->EnterVehicle();
  vehicle->teamName = room::LocalTeamName(world());
  Seat(*vehicle);
}

// Both ways of entering end here, after EnterVehicle and the choice of side.
void VehicleDetector::Seat(DrivableVehicle& vehicle) {
  if (mouseLook) mouseLook->SetEnabled(false);
  platform::GameObject& player = LocalPlayer();
  auto playerView = player.GetComponent<platform::net::NetworkView>();
  auto vehicleView = vehicle.view();
  // Only a networked character in a networked vehicle is announced, because the message names the
  // vehicle by its view id. Offline the seat is purely local.
  if (player.GetComponent<PlayerNetworkController>() && playerView && vehicleView)
    protocol::SetOnVehicle.Send(*playerView, vehicleView->viewID);
  vehicle.PlayerInside = platform::Ref<platform::GameObject>(player);
  // Only the component is switched off. The reference stays set, so LocalPlayer still finds the
  // character while it is seated.
  if (controller) controller->SetEnabled(false);
}

}  // namespace game
