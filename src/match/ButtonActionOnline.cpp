// The online actions: connecting to a region, the in-match screens and teams, the weapon row, leaving.

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "hud/AmmoDisplay.h"
#include "match/ConnectMenu.h"
#include "match/MenuButton.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/TeamPicker.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

platform::net::Client& Client(platform::World& world) { return platform::net::Network::Of(world).client(); }

// The find-the-objects display a "FindObject" player of team 2 sees on joining.
void ShowObjectsToFind(const RoomMultiplayerMenu& manager) {
  // Shown even when there is no spawner display to go with it.
  if (manager.objectsRemainingText) manager.objectsRemainingText->gameObject().SetActive(true);
  AiSpawner* spawner = AiSpawner::Instance();
  if (!spawner || !spawner->findObjectModeUI) return;
  platform::GameObject& display = *spawner->findObjectModeUI;
  display.SetActive(true);
  platform::Transform& t = display.transform();
  // Children are found by position: the first is switched on and the second carries the goal text.
  // Reordering them in the scene would put the text in the wrong place.
  if (t.childCount() > 0) t.GetChild(0).gameObject().SetActive(true);
  if (t.childCount() < 2) return;
  if (auto goal = t.GetChild(1).gameObject().GetComponent<platform::ui::Text>())
    goal->text = "Find " + std::to_string(manager.numberOfCollectibleObjectsToSpawn) +
                 " Objects Hidded In Map To Complete Mission.";
}

}  // namespace

void MenuButton::JoinRegion(const char* label, const char* region) {
  auto& client = Client(world());
  // Offline mode is ended before anything else, since the steps below need a real connection.
  client.SetOfflineMode(false);
  ShowLoadingOverlay();
  Feedback::ShowPopup("Connecting to region", 1000);
  // Also drops a connection still being made, which would refuse the new one.
  client.Disconnect();
  auto settings = ConnectMenu::instance.get();
  if (!settings) return world().log().Error("MenuButton: no ConnectMenu to connect to a region with");
  settings->regionConnected = label;
  // Comes last, after the old connection is dropped, and uses the region code, not the label. The
  // game version is the one set in ConnectMenu.
  platform::net::Network::Of(world()).ConnectToRegion(region, settings->GameVersion);
}

void MenuButton::ChangeTeam() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return world().log().Error("MenuButton: no match manager to change team with");
  const auto* me = Client(world()).LocalPlayer();
  // Without a local player or a team property this is empty, which the next line treats as not
  // being on team_1.
  std::string current = me ? me->properties.Get<std::string>(protocol::player::TeamName).value_or("") : "";
  // A player of team_1 goes to team_2; anyone else, including one without a team, goes to team_1.
  manager->SwapTeams(current == manager->team_1.teamName ? manager->team_2.teamName : manager->team_1.teamName);
}

void MenuButton::LeaveMatch() {
  auto& client = Client(world());
  if (client.InRoom()) {
    // For good: the others see the player go, with the character and everything else it made.
    client.LeaveRoom();
    // Loaded after leaving the room. The return keeps the scene choice below to players outside a
    // room.
    world().scenes().LoadScene("Main");
    return;
  }
  // Outside a room, a live single-player manager means a campaign level, so its menu is the way
  // back.
  world().scenes().LoadScene(SinglePlayerGameManager::Instance.get() ? "CampaignMenu" : "Main");
}

void MenuButton::JoinTeam() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return world().log().Error("MenuButton: no match manager to join a team of");
  auto picker = GetComponent<TeamPicker>();
  if (!picker) return world().log().Error("MenuButton: the team button \"" + name() + "\" has no TeamPicker");
  // TeamID 0 stands for team_1 and any other value for team_2.
  bool secondTeam = picker->TeamID != 0;
  std::string team = (secondTeam ? manager->team_2 : manager->team_1).teamName;
  world().log().Info("Trying to enter team: " + team);
  if (manager->IsDisbalanced(team)) {
    world().log().Info("Disbalanced!");
  } else {
    manager->SpawnPlayer(team);
    // Checked again here and after the message, because either call runs other code during which
    // the manager can go away.
    if (!manager) return;
    manager->gameObject().SendMessage(protocol::message::PlayerJoinedTeam, team);
    // If there is still no character after spawning and the message, the chosen team is requested
    // through SwapTeams instead.
    if (manager && !manager->Player()) manager->SwapTeams(team);
  }
  // The objects display is for team_2 in "FindObject" only, and joinedTeamOnce keeps it to the
  // first time.
  if (!manager || !secondTeam || joinedTeamOnce || manager->gameMode != protocol::mode::FindObject) return;
  joinedTeamOnce = true;
  ShowObjectsToFind(*manager);
}

void MenuButton::SwapWeapon() {
  auto display = AmmoDisplay::instance.get();
  // The row works on foot only: in a vehicle the display is in another mode and the press is
  // ignored.
  if (!display || display->mode != AmmoDisplayMode::Player) return;
  // The button's position picks the weapon: the first in the row, index 0, passes 2 and the third
  // passes 4. Moving buttons or adding siblings before them changes what they select.
  if (auto weapons = WeaponManager::instance.get()) weapons->TouchSwitchWeapon(transform().GetSiblingIndex() + 2);
}

// Drops the connection and the account before loading the login scene, so neither is carried over
// into it.
void MenuButton::LogOut() {
  Client(world()).Disconnect();
  // The account goes with its object; the login scene brings a new one.
  if (auto auth = Authentication::instance.get()) world().Destroy(auth->gameObject());
  Feedback::ShowPopup("LOADING", 10000);
  world().scenes().LoadScene("LOGIN");
}

}  // namespace game
