/*
 * Gives the other players of the room a nameplate each and switches it on or off by whether the
 * character's collider is in the main camera's view. Each LateUpdate makes three passes over the
 * NamePlates list: it binds plates to characters, drops those of players who left, then sets the
 * visibility of the rest. An entry outlives its character: while the player stays in the room it
 * waits with an empty controller and is bound again to the next character with the same owner.
 */
#include "net/NameplatesHandler.h"

#include <algorithm>
#include <optional>

#include "net/NameplateBehaviour.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/ViewFrustum.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"

namespace game {

namespace {

// A controller without a network view yields actor 0, which BindPlates skips as having no owner.
platform::PlayerId OwnerOf(const PlayerNetworkController& controller) {
  auto view = controller.GetComponent<platform::net::NetworkView>();
  return view ? view->owner() : platform::PlayerId{};
}

// Whether every other player of the room has a plate bound to a character that still exists.
bool AllBound(const std::vector<Nameplate>& plates, const platform::net::Network& network) {
  for (const auto* player : network.Players()) {
    if (network.IsLocal(platform::PlayerId{player->actor})) continue;
    auto plate = std::ranges::find(plates, player->actor, [](const Nameplate& p) { return p.player.actor; });
    if (plate == plates.end() || !plate->controller) return false;
  }
  return true;
}

// A character without a collider counts as out of view.
bool InView(const ViewFrustum::Planes& view, const platform::GameObject& obj) {
  auto collider = obj.GetComponent<platform::Collider>();
  return collider && ViewFrustum::Contains(view, collider->bounds());
}

}  // namespace

void NameplatesHandler::Describe(platform::TypeInfo<NameplatesHandler>& t) {
  t.field("NameplateTemplate", &NameplatesHandler::NameplateTemplate)
      .field("OnlyViewTeammates", &NameplatesHandler::OnlyViewTeammates);
}
PLATFORM_COMPONENT(NameplatesHandler);

bool NameplatesHandler::CanBeSeenByCamera(const platform::GameObject& obj) const {
  auto camera = platform::Camera::main(world());
  return camera && InView(ViewFrustum::Of(*camera), obj);
}

void NameplatesHandler::LateUpdate() {
  BindPlates();
  // Dropping comes after binding, so a plate just made for a leftover character of a departed
  // player goes in the same frame.
  DropDepartedPlayers();
  ShowPlates();
}

void NameplatesHandler::BindPlates() {
  auto& network = platform::net::Network::Of(world());
  // The controllers are looked for only while a player waits for his plate or his new character.
  if (AllBound(NamePlates, network)) return;
  const auto controllers = world().FindObjectsOfType<PlayerNetworkController>();
  for (const auto& controller : controllers) {
    platform::PlayerId owner = OwnerOf(*controller);
    if (owner.actor == 0) continue;
    // Searched afresh for each controller, because the push_back below may move the list and
    // invalidate an earlier iterator.
    auto plate = std::ranges::find(NamePlates, owner, &Nameplate::player);
    if (plate == NamePlates.end()) {
      // The local player's own character gets no plate.
      if (network.IsLocal(owner) || !NameplateTemplate) continue;
      auto& made = world().Instantiate(*NameplateTemplate, platform::vec3(0), platform::kIdentity, &transform());
      auto ui = made.GetComponent<NameplateBehaviour>();
      if (!ui) {
        world().log().Error("NameplatesHandler: the nameplate template has no NameplateBehaviour");
        world().Destroy(made);
        continue;
      }
      // The plate and the list entry both hold the character, so a rebind has to update the two
      // together, as the branch below does.
      ui->controller = &controller->transform();
      NamePlates.push_back({owner, controller, ui});
    } else if (!plate->controller) {
      // The player's character was made again.
      for (const auto& other : controllers)
        if (OwnerOf(*other) == owner) {
          // The loop does not stop at the first match, so if one owner has several controllers the
          // last one found is kept.
          plate->controller = other;
          if (plate->plateUI) plate->plateUI->controller = &other->transform();
        }
    }
  }
}

void NameplatesHandler::DropDepartedPlayers() {
  const auto players = platform::net::Network::Of(world()).Players();
  // The predicate also destroys the plate's object. That works because erase_if calls it exactly
  // once for each element.
  std::erase_if(NamePlates, [&](const Nameplate& plate) {
    bool inRoom = std::ranges::any_of(players, [&](const auto* p) { return p->actor == plate.player.actor; });
    if (!inRoom && plate.plateUI) world().Destroy(plate.plateUI->gameObject());
    return !inRoom;
  });
}

void NameplatesHandler::ShowPlates() {
  auto& network = platform::net::Network::Of(world());
  const std::string ownTeam = room::LocalTeamName(world());
  // One view for every plate: switching plates on and off moves no camera.
  auto camera = platform::Camera::main(world());
  std::optional<ViewFrustum::Planes> view;
  if (camera) view = ViewFrustum::Of(*camera);
  for (const auto& plate : NamePlates) {
    if (!plate.controller || !plate.plateUI) continue;
    // Without a main camera there is no view, and plates with a living character are hidden.
    bool shown = view && InView(*view, plate.controller->gameObject());
    if (shown && OnlyViewTeammates) {
      const auto* player = network.Player(plate.player);
      shown = player && player->properties.Get<std::string>(protocol::player::TeamName).value_or("") == ownTeam;
    }
    plate.plateUI->gameObject().SetActive(shown);
  }
}

}  // namespace game
