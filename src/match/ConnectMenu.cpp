/*
 * Carries the player's match choices from the menus into a network room and on to the map scene.
 * The first object to wake becomes the shared instance and survives scene loads; its scene
 * callback puts menu state and the loadout back on each return. CreateRoom turns the settings into
 * room properties, and OnJoinedRoom reads the map name back from them before loading anything. A
 * room may change Loadout, so the chosen one waits in oldLoadout until a menu scene loads or the
 * room is refused.
 */
#include "match/ConnectMenu.h"

#include <algorithm>
#include <cctype>

#include "account/Authentication.h"
#include "account/VersionChecker.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "core/Settings.h"
#include "core/m_PrefsHandler.h"
#include "match/LobbyInterface.h"
#include "match/SceneDeliveryHold.h"
#include "match/MenuButtonHandler.h"
#include "match/QuickPlayButton.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"
#include "platform/scene.h"

namespace game {

namespace {

platform::net::Network& Net(platform::World& world) { return platform::net::Network::Of(world); }

// An empty string counts as blank too, since all_of is true for an empty range. The unsigned char
// matters because isspace is undefined for negative values.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The name the network shows: the account's user name up to its first '@', so no e-mail address travels.
std::string DisplayName(const std::string& userName) { return userName.substr(0, userName.find('@')); }

// Empty without a signed-in account; CheckPlayerNameAndRoom then makes up a name.
std::string AccountName() {
  auto auth = Authentication::instance.get();
  return auth && auth->MyAccount ? auth->MyAccount->username : std::string();
}

std::string SlotKey(size_t i) { return "loadoutslot_" + std::to_string(i); }

}  // namespace

void AllMaps::Describe(platform::TypeInfo<AllMaps>& t) {
  t.field("mapName", &AllMaps::mapName).field("mapPreview", &AllMaps::mapPreview);
}

// Scene data reaches the fields, and events reach the handlers, by the names given here. A handler
// left out of this list would not be bound to its event.
void ConnectMenu::Describe(platform::TypeInfo<ConnectMenu>& t) {
  namespace cb = platform::net;
  t.field("defaultGameMode", &ConnectMenu::defaultGameMode)
      .field("enemyType", &ConnectMenu::enemyType)
      .field("aiFolders", &ConnectMenu::aiFolders)
      .field("maxAi", &ConnectMenu::maxAi)
      .field("maxKills", &ConnectMenu::maxKills)
      .field("objectsToSpawn", &ConnectMenu::objectsToSpawn)
      .field("objectsToFind", &ConnectMenu::objectsToFind)
      .field("zombiesToKill", &ConnectMenu::zombiesToKill)
      .field("MatchTime", &ConnectMenu::MatchTime)
      .field("maxLoadout", &ConnectMenu::maxLoadout)
      .field("allMaps", &ConnectMenu::allMaps)
      .field("regionConnected", &ConnectMenu::regionConnected)
      .field("GameVersion", &ConnectMenu::GameVersion)
      .message("LoadScene", &ConnectMenu::LoadScene)
      .message("CreateRoom", &ConnectMenu::CreateRoom)
      .message(cb::kOnConnected, &ConnectMenu::OnConnected)
      .message(cb::kOnJoinedLobby, &ConnectMenu::OnJoinedLobby)
      .message(cb::kOnRoomListUpdate, &ConnectMenu::OnRoomListUpdate)
      .message(cb::kOnJoinedRoom, &ConnectMenu::OnJoinedRoom)
      .message(cb::kOnLeftRoom, &ConnectMenu::OnLeftRoom)
      .message(cb::kOnJoinRoomFailed, &ConnectMenu::OnJoinRoomFailed)
      .message(cb::kOnCreateRoomFailed, &ConnectMenu::OnCreateRoomFailed)
      .message(cb::kOnPlayerEnteredRoom, &ConnectMenu::OnPlayerEnteredRoom)
      .message(cb::kOnDisconnected, &ConnectMenu::OnDisconnected);
}

void ConnectMenu::Awake() {
  // The login scene loads again after a log-out; the settings chosen so far stay with the first object.
  if (const auto& first = instance.get(); first && first.get() != this) {
    // Returning here leaves the shared instance alone and registers no second scene callback.
    world().Destroy(gameObject());
    return;
  }
  instance = Self<ConnectMenu>();
  world().DontDestroyOnLoad(gameObject());
  sceneLoadedCallback_ = world().scenes().AddSceneLoaded([this](platform::Scene& scene) { OnSceneLoaded(scene); });
}

// The callback captured a bare this, so it must not outlive the object.
void ConnectMenu::OnDestroy() { world().scenes().RemoveSceneLoaded(sceneLoadedCallback_); }

void ConnectMenu::Start() {
  // A duplicate that still gets started must not count another play or add to a loadout.
  if (instance.get().get() != this) return;
  RestoreStoredLoadout();
  // With 7 stored and the flag unset, GamePlays becomes 7, 8 is stored, and reading it back leaves
  // 8. With the flag set, the count goes on from the value already in this object.
  if (!playerdgameonce.get()) GamePlays = m_PrefsHandler::GetInt("GamePlays", m_PrefsHandler::kNoDefault);
  m_PrefsHandler::SetInt("GamePlays", GamePlays + 1);
  GamePlays = m_PrefsHandler::GetInt("GamePlays", m_PrefsHandler::kNoDefault);

  allRooms = Net(world()).client().RoomList();
  newRoomName = "Room " + std::to_string(world().random().Range(111, 9999));
  maxPlayersOptions = {2, 4, 6, 8, 10};
  // An index, not a head count: position 2 of the list above means 6 players. In the same way
  // roundDuration 0 means 1 minute.
  maxPlayers = 2;
  timeOptions = {1, 5, 10, 15, 20, 40, 60};
  roundDuration = 0;
  selectedMap = 0;
  gameMode = defaultGameMode;
  m_PrefsHandler::SetString("LastMpMode", gameMode);
  // This is the full user name; CheckPlayerNameAndRoom shortens it before it is given to the
  // network.
  playerName = AccountName();
}

// Fills Loadout from the stored slots, or from the starting weapons when no slot gives a usable
// weapon. It appends without clearing, so it relies on Loadout being empty.
void ConnectMenu::RestoreStoredLoadout() {
  auto resources = GameResources::instance.get();
  if (!resources) return world().log().Error("ConnectMenu: no GameResources to restore the loadout from");
  const auto& catalogue = resources->GameWeapons;
  if (m_PrefsHandler::GetInt("first_time", m_PrefsHandler::kNoDefault) == 0) {
    // Writes -1, the mark of an empty slot, into one slot per catalogue entry. The restore loop
    // below skips such slots.
    for (size_t i = 0; i < catalogue.size(); ++i) m_PrefsHandler::SetInt(SlotKey(i), -1);
    m_PrefsHandler::SetInt("first_time", 1);
  }
  bool restored = false;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    // A slot never stored is empty, and a stored index the catalogue no longer has is skipped.
    if (!m_PrefsHandler::HasKey(SlotKey(i))) continue;
    int stored = m_PrefsHandler::GetInt(SlotKey(i), m_PrefsHandler::kNoDefault);
    if (stored < 0 || stored >= static_cast<int>(catalogue.size())) continue;
    // Gaps between slots close up: stored values 5, -1, 2 give a loadout of catalogue entries 5
    // and 2.
    Loadout.push_back(catalogue[stored]);
    restored = true;
  }
  // The starting weapons are a fallback for each run that restores nothing, not just the first
  // one.
  if (restored) return;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    if (!catalogue[i].AddOnStart) continue;
    Loadout.push_back(catalogue[i]);
    world().log().Info("Saving weapon id " + std::to_string(i) + " on " + SlotKey(i));
    // A starting weapon is stored in the slot with its own catalogue index, so entry 4 goes to
    // "loadoutslot_4" and the next start restores it from there.
    m_PrefsHandler::SetInt(SlotKey(i), static_cast<int>(i));
  }
}

// ---- scenes

void ConnectMenu::SetEnemyType(const std::string& kind) {
  enemyType = kind;
  // A zombie player fights humans.
  aiFolders = kind == "Zombies" ? "Zombies" : "Humans";
}

void ConnectMenu::LoadScene(std::string sceneName) {
  // The network goes offline before the campaign scene is requested, so that scene already finds
  // the mode set.
  if (sceneName == "CampaignMenu") Net(world()).client().SetOfflineMode(true);
  Feedback::ShowPopup("Loading...", 100);
  world().scenes().LoadSceneAsync(sceneName);
}

// Runs for each loaded scene. The two main menu scenes and the single-player menu bring the chosen
// loadout back; other scenes count as being in a match.
void ConnectMenu::OnSceneLoaded(platform::Scene& scene) {
  Feedback::ClosePopup();
  const std::string& name = scene.name();
  auto settings = Settings::instance.get();
  if (name == "LOGIN" || name == "Main") {
    if (settings) settings->IsInGame = false;
    if (auto lobby = LobbyInterface::instance.get()) {
      lobby->Feed();
      lobby->SetScreen(1);
    }
    if (auto buttons = MenuButtonHandler::instance.get()) buttons->ActiveButtons.clear();
    RestoreLoadout();
  } else if (name == "Singleplayer menu") {
    RestoreLoadout();
  } else if (settings) {
    settings->IsInGame = true;
  }
  if (settings) {
    settings->ApplyFeedback();
    settings->OnStart();
  }
}

void ConnectMenu::RestoreLoadout() {
  // An empty oldLoadout means nothing was set aside. Clearing it after use makes a second call
  // harmless to weapons picked since.
  if (oldLoadout.empty()) return;
  Loadout = oldLoadout;
  oldLoadout.clear();
}

// ---- rooms

bool ConnectMenu::CheckRoomName(const std::string& name) {
  // Must be put together exactly as in CreateRoom, for example "Room 512: GunGame". The mode is
  // part of the name, so the same room name may be in use under another mode.
  std::string full = name + ": " + gameMode;
  for (const auto& room : Net(world()).client().RoomList())
    if (room.name == full) {
      Feedback::ClosePopup();
      Feedback::ShowPopup("Room name in use please choose another :(", 4);
      return false;
    }
  return true;
}

void ConnectMenu::CheckPlayerNameAndRoom() {
  playerName = DisplayName(AccountName());
  // Reached without an account, and also when the user name starts with '@', since the part before
  // it is then empty.
  if (Blank(playerName)) playerName = "Player" + std::to_string(world().random().Range(111, 999));
  if (Blank(newRoomName)) newRoomName = "Room Name " + std::to_string(world().random().Range(111, 999));
  Net(world()).client().SetNickName(playerName);
}

// Checks come first, then the options, then the loadout swap, so a call that stops early leaves
// Loadout as it was. The request's outcome arrives later through the room events.
void ConnectMenu::CreateRoom() {
  if (Loadout.empty()) return Feedback::ShowPopup("Select at least one weapon on your loadout before creating a match!", 6);
  if (!CheckRoomName(newRoomName)) return;
  CheckPlayerNameAndRoom();
  if (selectedMap < 0 || selectedMap >= static_cast<int>(allMaps.size()))
    return world().log().Error("ConnectMenu: selectedMap " + std::to_string(selectedMap) + " is not one of allMaps");
  // An index outside the list falls back to 2, which is 6 players; a bad duration index falls back
  // to 1 minute.
  if (maxPlayers < 0 || maxPlayers >= static_cast<int>(maxPlayersOptions.size())) maxPlayers = 2;
  int minutes = roundDuration >= 0 && roundDuration < static_cast<int>(timeOptions.size()) ? timeOptions[roundDuration] : 1;
  auto version = VersionChecker::instance.get();
  auto lobby = LobbyInterface::instance.get();

  platform::net::RoomOptions options;
  // Start fills maxPlayersOptions and has to run first: at() throws if the list is still empty.
  options.maxPlayers = maxPlayersOptions.at(maxPlayers);
  options.visible = false;
  options.open = true;
  // These travel with the room: OnJoinedRoom takes the map from them, and GameModeQuery takes the
  // mode.
  options.customProperties = {{protocol::room::MapName, allMaps[selectedMap].mapName},
                              {protocol::room::RoundDuration, minutes},
                              {protocol::room::GameMode, gameMode},
                              {protocol::room::Version, version ? version->currentVersion : 1},
                              {protocol::room::ObjectsToSpawn, objectsToSpawn},
                              {protocol::room::MaxAiPerPlayer, maxAi},
                              {protocol::room::MaxKills, maxKills}};
  options.lobbyKeys = protocol::kLobbyProperties;
  // The server keeps the password and checks it on join; the lobby only learns that the room is locked.
  if (lobby && lobby->MatchPassword) options.password = lobby->MatchPassword->text();

  // Set aside in every mode and before the Survival change below, so RestoreLoadout can undo that
  // change.
  oldLoadout = Loadout;
  auto resources = GameResources::instance.get();
  if (gameMode == protocol::mode::Survival && resources) {
    // Survival rooms start with the knife, the grenade and the first gun; more are bought in the match.
    const auto& catalogue = resources->GameWeapons;
    Loadout.clear();
    for (size_t i = 0; i < 3 && i < catalogue.size(); ++i) Loadout.push_back(catalogue[i]);
    // The player's fourth weapon is kept: a chosen loadout of four becomes catalogue entries 0, 1
    // and 2 plus that fourth one. With three or fewer chosen, nothing is added.
    if (oldLoadout.size() >= 4) Loadout.push_back(oldLoadout[3]);
  }
  Feedback::ShowPopup("LOADING", 1000);
  // A request that cannot be sent ends like one the server refuses, so the waiting popup closes
  // and the loadout comes back.
  if (!Net(world()).client().CreateRoom(newRoomName + ": " + gameMode, options)) OnCreateRoomFailed(0, "not connected");
}

void ConnectMenu::Refused(const std::string& message) {
  Feedback::ClosePopup();
  Feedback::ShowPopup(message, 4);
  RestoreLoadout();
}

// ---- the network's events

void ConnectMenu::OnConnected() {
  // A room still held from before is left first, so the main scene does not load with the client
  // inside it.
  if (Net(world()).client().InRoom()) Net(world()).client().LeaveRoom(true);
  world().scenes().LoadScene("Main");
}

void ConnectMenu::OnJoinedLobby() {
  world().log().Info("Joined master server");
  if (QuickPlayButton::quickPlay.get()) {
    // Cleared before joining, so a later return to the lobby does not start another quick play.
    QuickPlayButton::quickPlay = false;
    if (auto quick = QuickPlayButton::Instance.get()) quick->JoinRoom();
  }
}

void ConnectMenu::OnRoomListUpdate() { allRooms = Net(world()).client().RoomList(); }

void ConnectMenu::OnJoinedRoom() {
  // Used without a null check, as this event comes with the client in a room.
  const auto* room = Net(world()).client().CurrentRoom();
  // A missing map property becomes an empty name, which is then refused like an unknown map.
  std::string map = room->info.properties.Get<std::string>(protocol::room::MapName).value_or("");
  // Only maps of this game are loaded, whatever a room's creator wrote.
  bool known = std::any_of(allMaps.begin(), allMaps.end(), [&](const AllMaps& m) { return m.mapName == map; });
  if (!known) {
    // The room's name is logged before LeaveRoom, while the room is still current.
    world().log().Error("room \"" + room->info.name + "\" names the map \"" + map + "\", which this game does not have");
    Net(world()).client().LeaveRoom();
    return Refused("This match is played on a map you do not have");
  }
  Feedback::ShowPopup("LOADING", 10);
  // The routine belongs to this object, which outlives the scene being replaced.
  StartRoutine(SceneDeliveryHold::LoadScene(world(), map));
}

// Brings maxPlayers back to an index if it holds a player count. With the list from Start, 8
// becomes index 3, and 7, which is not listed, becomes 2. Values 0 to 4 are taken as indexes and
// stay.
void ConnectMenu::OnLeftRoom() {
  world().log().Info("Left room");
  if (maxPlayers >= 0 && maxPlayers < static_cast<int>(maxPlayersOptions.size())) return;
  auto it = std::find(maxPlayersOptions.begin(), maxPlayersOptions.end(), maxPlayers);
  maxPlayers = it != maxPlayersOptions.end() ? static_cast<int>(it - maxPlayersOptions.begin()) : 2;
}

void ConnectMenu::OnJoinRoomFailed(int, std::string text) {
  world().log().Info("Failed on connecting to room");
  Refused("Could not join the match: " + text);
}

void ConnectMenu::OnCreateRoomFailed(int, std::string text) {
  world().log().Info("Failed on creating room");
  Refused("Could not create the match: " + text);
}

void ConnectMenu::OnPlayerEnteredRoom(platform::PlayerId) { world().log().Info("Player connected"); }

// Removes the player's own object only while the client still reports a room and a match manager
// exists; in the menus there is nothing to remove.
void ConnectMenu::OnDisconnected(std::string) {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!Net(world()).client().InRoom() || !manager) return;
  if (auto player = manager->Player()) Net(world()).Destroy(*player);
}

PLATFORM_COMPONENT(ConnectMenu);

}  // namespace game
