/*
 * Keeps one room row up to date and takes its player into that room. Feed copies a room
 * description into the row and its texts; FixedUpdate repeats this from the client's current list.
 * JoinMatch runs its checks in order and stops at the first that fails, then swaps the loadout if
 * the mode needs it and sends the request. joining_ links that request to a later
 * OnJoinRoomFailed, so a failure is reported on the row that asked.
 */
#include "match/MatchSpot.h"

#include "account/VersionChecker.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "match/ConnectMenu.h"
#include "match/ListRows.h"
#include "match/LobbyInterface.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"

namespace game {

namespace {

using platform::ui::rich::EscapeUserText;

platform::net::Client& Client(platform::World& world) { return platform::net::Network::Of(world).client(); }

void SetText(const platform::Ref<platform::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void MatchSpot::Describe(platform::TypeInfo<MatchSpot>& t) {
  t.field("HoverColor", &MatchSpot::HoverColor)
      .field("MatchName", &MatchSpot::MatchName)
      .field("MapName", &MatchSpot::MapName)
      .field("Players", &MatchSpot::Players)
      .field("lockObject", &MatchSpot::lockObject)
      .field("PassObject", &MatchSpot::PassObject)
      .field("PasswordInput", &MatchSpot::PasswordInput)
      .field("PasswordAdvice", &MatchSpot::PasswordAdvice)
      .message("JoinMatch", &MatchSpot::JoinMatch)
      .message(platform::net::kOnJoinRoomFailed, &MatchSpot::OnJoinRoomFailed);
}
PLATFORM_COMPONENT(MatchSpot);

void MatchSpot::Awake() {
  // Taken before any hover can tint the image, because OnPointerExit restores this colour.
  if (auto image = GetComponent<platform::ui::Image>()) originalColor = image->color;
}

void MatchSpot::Tint(platform::Color color) {
  if (auto image = GetComponent<platform::ui::Image>()) image->color = color;
}

// Finds the room again by name, since the list may have changed. A room no longer listed keeps its
// last description until the lobby rebuilds the rows.
void MatchSpot::FixedUpdate() {
  for (const auto& listed : Client(world()).RoomList())
    if (listed.name == room.name) return Feed(listed);
}

void MatchSpot::LateUpdate() { ListRows::KeepUnitScale(*this); }

void MatchSpot::Feed(const platform::net::RoomInfo& description) {
  room = description;
  // The room's name and map are whatever its creator wrote.
  SetText(MatchName, EscapeUserText(room.name));
  SetText(MapName, "Map: " + EscapeUserText(room.properties.Get<std::string>(protocol::room::MapName).value_or("")));
  SetText(Players, "Players: " + std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
  if (room.locked && lockObject) lockObject->SetActive(true);
}

void MatchSpot::JoinMatch() {
  auto menu = ConnectMenu::instance.get();
  if (!menu) return world().log().Error("MatchSpot: no ConnectMenu to join a room with");
  // Comes before the checks, so the player name is dealt with even if the join is then refused.
  menu->CheckPlayerNameAndRoom();
  if (room.playerCount >= room.maxPlayers) return Feedback::ShowPopup("Room full!", 2);
  auto version = VersionChecker::instance.get();
  auto roomVersion = room.properties.Get<int>(protocol::room::Version);
  // Only a room from a higher version is refused: with currentVersion 11, a room marked 12 opens
  // the popup, while 11 or 10 passes. A room without the property, or a missing VersionChecker,
  // skips the check.
  if (roomVersion && version && *roomVersion > version->currentVersion) {
    if (version->popup) version->popup->SetActive(true);
    if (auto lobby = LobbyInterface::instance.get()) lobby->gameObject().SetActive(false);
    return;
  }
  if (menu->Loadout.empty())
    return Feedback::ShowPopup("Select at least one weapon on your loadout before entering a match!", 5);
  std::string password;
  if (room.locked) {
    // A locked room takes two calls: the first opens the password panel and returns, the second
    // finds it open and reads the input. A row without a panel goes straight on.
    if (PassObject && !PassObject->activeSelf()) {
      PassObject->SetActive(true);
      if (auto lobby = LobbyInterface::instance.get()) lobby->isEnteringPassword = true;
      return;
    }
    if (PasswordInput) password = PasswordInput->text();
  }
  if (auto feedback = Feedback::instance.get(); feedback && feedback->m_loadingObject) feedback->m_loadingObject->SetActive(true);

  // Must come before the survival change below, which overwrites Loadout; the player's own choice
  // would otherwise be lost.
  menu->oldLoadout = menu->Loadout;
  auto resources = GameResources::instance.get();
  if (room.properties.Get<std::string>(protocol::room::GameMode) == protocol::mode::Survival && resources) {
    // A survival match starts with the knife, the grenade and the first gun.
    menu->Loadout.clear();
    // With fewer than three weapons in the resources, the loadout is simply shorter.
    for (size_t i = 0; i < 3 && i < resources->GameWeapons.size(); ++i) menu->Loadout.push_back(resources->GameWeapons[i]);
  }
  joining_ = Client(world()).JoinRoom(room.name, password);
  // The request was not sent, so the menu's failure handler is called directly to end the wait
  // shown above. joining_ is false here, so this row stays silent.
  if (!joining_) menu->OnJoinRoomFailed(static_cast<int>(platform::net::FailReason::InvalidRequest), "not connected");
}

// The connection menu closes the wait and gives the loadout back; the row only says what was wrong.
void MatchSpot::OnJoinRoomFailed(int reason, std::string) {
  // Ignores failures of joins that this row did not start, such as one from another row.
  if (!joining_) return;
  joining_ = false;
  if (reason == static_cast<int>(platform::net::FailReason::WrongPassword)) SetText(PasswordAdvice, "Incorrect Password!");
}

}  // namespace game
