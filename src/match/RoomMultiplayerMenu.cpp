/*
 * Prepares a map scene for a networked match and manages the local player's character in it. Awake
 * turns the room's properties into the mode, bot pool, teams and clock; Start relies on those
 * results when it sets up the HUD and copies the limits into ConnectMenu. SpawnPlayer then
 * replaces the local character with a networked one. A player's team lives in the player's network
 * properties, which spawning and swapping write and the team counts read back. Outside a room
 * Awake disables the component, and the two leaving handlers check that state before they load the
 * "Main" scene.
 */
#include "match/RoomMultiplayerMenu.h"

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/SceneDeliveryHold.h"
#include "match/ScoreBoard.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "platform/scene.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"
#include "player/RagdollController.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

Network& Net(platform::World& world) { return Network::Of(world); }

// Unset references are skipped, so a scene may leave out the objects passed here.
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// A setting the room's creator writes; a room made without it plays with the fallback.
template <class T>
T RoomSetting(platform::World& world, const char* key, T fallback) {
  // T follows from the fallback, which thereby also picks the type asked of the property: 0 reads
  // an int, 0.0f a float. Having no room and having no usable value end alike, with a logged error
  // and the fallback.
  const auto* room = Net(world).client().CurrentRoom();
  if (auto value = room ? room->info.properties.Get<T>(key) : std::nullopt) return *value;
  world.log().Error(std::string("RoomMultiplayerMenu: the room has no usable \"") + key + "\"");
  return fallback;
}

}  // namespace

void RoomMultiplayerMenu::AllTeams::Describe(platform::TypeInfo<AllTeams>& t) {
  t.field("teamName", &AllTeams::teamName).field("spawnPoints", &AllTeams::spawnPoints);
}

void RoomMultiplayerMenu::Describe(platform::TypeInfo<RoomMultiplayerMenu>& t) {
  namespace cb = platform::net;
  // The round-end receivers are registered under the names held by the protocol constants.
  // GameOverFindObject sends through the same constant, so sender and receiver cannot drift apart.
  t.field("team_1", &RoomMultiplayerMenu::team_1)
      .field("team_2", &RoomMultiplayerMenu::team_2)
      .field("team_1_Color", &RoomMultiplayerMenu::team_1_Color)
      .field("team_2_Color", &RoomMultiplayerMenu::team_2_Color)
      .field("WaveSoldierSpawn", &RoomMultiplayerMenu::WaveSoldierSpawn)
      .field("roomCamera", &RoomMultiplayerMenu::roomCamera)
      .field("buyMenu", &RoomMultiplayerMenu::buyMenu)
      .field("buyGunMenu", &RoomMultiplayerMenu::buyGunMenu)
      .field("rankUpText", &RoomMultiplayerMenu::rankUpText)
      .field("expText", &RoomMultiplayerMenu::expText)
      .field("healthText", &RoomMultiplayerMenu::healthText)
      .field("ammoText", &RoomMultiplayerMenu::ammoText)
      .field("weaponsAvailableGrid", &RoomMultiplayerMenu::weaponsAvailableGrid)
      .field("objectsRemainingText", &RoomMultiplayerMenu::objectsRemainingText)
      .field("AllowVehicleStealing", &RoomMultiplayerMenu::AllowVehicleStealing)
      .field("ActiveVehicles", &RoomMultiplayerMenu::ActiveVehicles)
      .field("aiPool", &RoomMultiplayerMenu::aiPool)
      .field("gunGameAiPool", &RoomMultiplayerMenu::gunGameAiPool)
      .field("gunGameWeapons", &RoomMultiplayerMenu::gunGameWeapons)
      .field("updateRate", &RoomMultiplayerMenu::updateRate)
      .field("aiSpawnPoints", &RoomMultiplayerMenu::aiSpawnPoints)
      .field("limitAiInYouVsBots", &RoomMultiplayerMenu::limitAiInYouVsBots)
      .field("timeBetweenAiSpawns", &RoomMultiplayerMenu::timeBetweenAiSpawns)
      .field("collectibleObjects", &RoomMultiplayerMenu::collectibleObjects)
      .field("collectibleObjectsSpawnPoints", &RoomMultiplayerMenu::collectibleObjectsSpawnPoints)
      .message("SpawnPlayer", &RoomMultiplayerMenu::SpawnPlayer)
      .message("SwapTeams", &RoomMultiplayerMenu::SwapTeams)
      .message("UnlockMovementResumeGame", &RoomMultiplayerMenu::UnlockMovementResumeGame)
      .message(protocol::NewGameOver.name, &RoomMultiplayerMenu::NewGameOver)
      .message(protocol::GameOverRMM.name, &RoomMultiplayerMenu::GameOverRMM)
      .message(protocol::GameOverGunGameRPC.name, &RoomMultiplayerMenu::GameOverGunGameRPC)
      .message(protocol::GameOverFindObjectRPC.name, &RoomMultiplayerMenu::GameOverFindObjectRPC)
      .message(cb::kOnLeftRoom, &RoomMultiplayerMenu::OnLeftRoom)
      .message(cb::kOnDisconnected, &RoomMultiplayerMenu::OnDisconnected);
}
PLATFORM_COMPONENT(RoomMultiplayerMenu);

// ---- creation

void RoomMultiplayerMenu::Awake() {
  // Comes before the room test, so the instance can be found offline too.
  instance = Self<RoomMultiplayerMenu>();
  auto& client = Net(world()).client();
  if (!client.InRoom()) return SetEnabled(false);

  // The type is spelled out because "" alone would deduce a character pointer instead of a string.
  gameMode = RoomSetting<std::string>(world(), protocol::room::GameMode, "");
  // Has to precede the filtering and registration below, so that they work on the pool this mode
  // really uses.
  if (gameMode == mode::GunGame) aiPool = gunGameAiPool;
  numberOfCollectibleObjectsToSpawn = RoomSetting(world(), protocol::room::ObjectsToSpawn, 0);
  // The characters and bots of the calls held back while the map loaded must be known before they arrive.
  protocol::RegisterNetworkedTemplates(client);
  std::erase_if(aiPool, [&](const platform::Ref<platform::Template>& bot) {
    if (BotPath(bot)) return false;
    world().log().Error("RoomMultiplayerMenu: a bot template outside the resources folder cannot travel");
    return true;
  });
  // The filter above left only bots that have a path, which makes the dereference valid.
  for (const auto& bot : aiPool) client.RegisterNetworkTemplate(*BotPath(bot));

  // Holds until SpawnPlayer has produced a character.
  isPaused = true;
  enableHelper = world().FindWithTag("EnableHelper");
  // Overwrites whatever names and colours the scene stored. Start copies these names to the
  // scoreboard, and SpawnPlayer and the team counts compare against them, so they must be set here
  // first.
  team_1.teamName = protocol::kTeam1Name;
  team_2.teamName = protocol::kTeam2Name;
  team_1_Color = platform::Color::Yellow();
  team_2_Color = platform::Color::Red();

  namespace player = protocol::player;
  // The player begins as a spectator; SpawnPlayer or SwapTeams later writes the chosen team under
  // the same key.
  client.SetLocalPlayerProperties({{player::TeamName, std::string(protocol::kSpectators)}});
  // Called for its effect as well as its answer: the master starts the match clock in it, and only
  // the other clients go on to read the reference time from the room.
  if (!StartRoundCounters()) referenceTime = RoomSetting(world(), protocol::room::RefTime, 0.0f);

  // A copy, so later changes to a team's own list do not reach it. With 4 and 3 points it holds 7,
  // team 1's at indices 0 to 3.
  allSpawnPoints = team_1.spawnPoints;
  allSpawnPoints.insert(allSpawnPoints.end(), team_2.spawnPoints.begin(), team_2.spawnPoints.end());
}

void RoomMultiplayerMenu::Start() {
  world().time().SetTargetFrameRate(300);
  ConnectMenu::playerdgameonce = true;
  if (auto hud = IngameInterface::instance.get()) {
    if (gameMode == mode::TDM) Show(hud->Scores, true);
    if (gameMode == mode::DM || gameMode == mode::Survival || gameMode == mode::YouVsBots) Show(hud->ScoresDM, true);
    if (auto board = hud->ScoreBoard.get()) {
      if (board->TeamAName) board->TeamAName->text = team_1.teamName;
      if (board->TeamBName) board->TeamBName->text = team_2.teamName;
    }
    if ((gameMode == mode::GunGame || gameMode == mode::FindObject) && hud->TimeDM)
      hud->TimeDM->gameObject().SetActive(false);
  }
  auto& client = Net(world()).client();
  // The room was made hidden so that nobody joins before its map runs.
  if (client.IsMasterClient()) client.SetRoomVisible(true);

  // Everything below goes through ConnectMenu, the wave manager's bot limit included, so without
  // it none of these limits is passed on.
  auto settings = ConnectMenu::instance.get();
  if (!settings) return world().log().Error("RoomMultiplayerMenu: no ConnectMenu to take the room's settings");
  if (gameMode == mode::GunGame) settings->Loadout = LadderLoadout(0, false);
  settings->maxAi = RoomSetting(world(), protocol::room::MaxAiPerPlayer, 0);
  if (auto waves = MultiplayerWaveManager::instance.get()) waves->maxAi = settings->maxAi;
  settings->maxKills = RoomSetting(world(), protocol::room::MaxKills, 0);
  if (const auto* room = client.CurrentRoom()) settings->maxPlayers = room->info.maxPlayers;
}

// ---- the local player's character

void RoomMultiplayerMenu::Player(platform::Ref<platform::GameObject> character) {
  // Stored before the room test, so Player() also answers outside a room; the cleanup that follows
  // is for rooms only.
  _Player = std::move(character);
  if (!Net(world()).client().InRoom()) return;
  // The new character's camera hears for the player again.
  for (const auto& ragdoll : world().FindObjectsOfType<RagdollController>(true))
    if (ragdoll->isMe)
      if (auto listener = ragdoll->GetComponent<platform::AudioListener>()) world().Destroy(*listener);
  if (auto hud = IngameInterface::instance.get(); hud && hud->deathUIText) hud->deathUIText->gameObject().SetActive(false);
}

void RoomMultiplayerMenu::SpawnPlayer(std::string teamName) {
  if (auto hud = IngameInterface::instance.get()) hud->SetScreen(-1);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
  Network& network = Net(world());
  // The old character goes before the new one is created, so a respawn does not leave two of them
  // in the room.
  if (_Player) network.Destroy(*_Player);
  Show(enableHelper, true);

  auto auth = Authentication::instance.get();
  // Without a signed-in account the player is announced as level 1.
  int level = auth && auth->MyAccount ? auth->MyAccount->level() : 1;
  // Sent ahead of the Instantiate below, so the team change is issued before the character that
  // belongs to it.
  network.client().SetLocalPlayerProperties({{protocol::player::TeamName, teamName}, {protocol::player::level, level}});

  // A name other than team 1's counts as the second team, for spawn points and character alike.
  bool firstTeam = teamName == team_1.teamName;
  // Read from the top: "Survival" ignores the team, and team 2 otherwise keeps to its own points.
  // Team 1 does so only in "TDM" and "YouVsBots"; in "DM", with 4 and 3 points, it chooses among
  // all 7. The result is a reference to a member list, not a copy.
  const auto& points = gameMode == mode::Survival ? WaveSoldierSpawn
                       : !firstTeam               ? team_2.spawnPoints
                       : gameMode == mode::TDM || gameMode == mode::YouVsBots ? team_1.spawnPoints
                                                                               : allSpawnPoints;
  // Empty references are dropped because the chosen point is dereferenced for its position and
  // rotation.
  std::vector<platform::Ref<platform::Transform>> usable;
  for (const auto& point : points)
    if (point) usable.push_back(point);
  if (usable.empty())
    return world().log().Error("RoomMultiplayerMenu: no spawn point for \"" + teamName + "\" in \"" + gameMode + "\"");
  // The character slots store the chosen character's template name under these keys.
  std::string character = firstTeam ? protocol::kTeam1Characters + m_PrefsHandler::GetString("Player1", "Player1")
                                    : protocol::kTeam2Characters + m_PrefsHandler::GetString("Player2", "Player2");

  const auto point = FreeSpawnPoint(world(), usable);
  auto spawned = network.Instantiate(character, point->position(), point->rotation());
  // On failure the room camera and isPaused stay as they are; both change only once a character
  // exists.
  if (!spawned) return;
  spawnSpacing_.Spawned(*spawned, usable, world().time().time());
  // Uses the setter rather than assigning _Player, because it also removes the listeners of the
  // player's own ragdolls and hides the death text.
  Player(spawned);
  // Other code finds a player's character by its player name.
  spawned->SetName(network.client().NickName());
  network.SetTagObject(network.LocalPlayer(), spawned);
  Show(roomCamera, false);
  isPaused = false;
}

void RoomMultiplayerMenu::SwapTeams(std::string teamName) {
  Net(world()).client().SetLocalPlayerProperties({{protocol::player::TeamName, teamName}});
  // Without a character there is nobody to move; the team button spawns one.
  if (_Player) _Player->SendMessage(protocol::message::SwapTeams);
  // Goes to the manager's own object, not to the character, and is sent even when there is no
  // character.
  gameObject().SendMessage(protocol::message::PlayerJoinedTeam, teamName);
  if (auto hud = IngameInterface::instance.get()) hud->FeedScoreboard();
}

// ---- teams

bool RoomMultiplayerMenu::IsDisbalanced(const std::string&) const { return false; }

// Counted afresh from the players' properties, so there is no stored total to keep in step with
// joins and leaves. A player without the property yields an empty optional, which equals no team
// name.
int RoomMultiplayerMenu::CountTeam(const std::string& teamName) const {
  int count = 0;
  for (const auto* player : Net(world()).Players())
    if (player->properties.Get<std::string>(protocol::player::TeamName) == teamName) ++count;
  return count;
}

int RoomMultiplayerMenu::Team1Count() const { return CountTeam(team_1.teamName); }
int RoomMultiplayerMenu::Team2Count() const { return CountTeam(team_2.teamName); }

void RoomMultiplayerMenu::UnlockMovementResumeGame() {
  world().time().SetTimeScale(1);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

// Erases every entry with this name; an unknown name changes nothing.
void RoomMultiplayerMenu::RemoveActiveVehicle(const std::string& kindName) {
  std::erase_if(ActiveVehicles, [&](const VehicleKind& kind) { return kind.name == kindName; });
}

// Only announces the end. This client's round also ends in GameOverFindObjectRPC, whose parameters
// (time, user id, name) must keep the order used here. Without a NetworkView nothing is sent.
void RoomMultiplayerMenu::GameOverFindObject() {
  auto view = GetComponent<platform::net::NetworkView>();
  auto& client = Net(world()).client();
  if (view) protocol::GameOverFindObjectRPC.Send(*view, client.ServerTime(), client.UserId(), client.NickName());
}

// Holds up to three weapons in a fixed order, and is empty when there is no GameResources. A bad
// index is logged and skipped, so later weapons move up and a caller cannot rely on the gun being
// at index 2.
std::vector<Weapon> RoomMultiplayerMenu::LadderLoadout(int step, bool afterStepDown) const {
  std::vector<Weapon> loadout;
  auto resources = GameResources::instance.get();
  if (!resources) return loadout;
  const auto& catalogue = resources->GameWeapons;
  // A step outside the ladder becomes -1, which the loop rejects. With gunGameWeapons {4, 7} and a
  // long enough catalogue, step 1 gives entries 0, 1, 7; step 0 after a step down gives 0, 11, 4;
  // step 2 gives only 0 and 1.
  int gun = step >= 0 && step < static_cast<int>(gunGameWeapons.size()) ? gunGameWeapons[step] : -1;
  for (int index : {0, afterStepDown ? 11 : 1, gun}) {
    if (index >= 0 && index < static_cast<int>(catalogue.size())) loadout.push_back(catalogue[index]);
    else world().log().Error("RoomMultiplayerMenu: the weapon ladder names catalogue entry " + std::to_string(index) +
                             ", which does not exist");
  }
  return loadout;
}

// ---- leaving

void RoomMultiplayerMenu::OnLeftRoom() {
  // Awake switched the component off if the scene started outside a room; this test keeps the
  // event from replacing such a scene with "Main".
  if (!enabled()) return;
  isPaused = false;
  Show(roomCamera, true);
  StartRoutine(SceneDeliveryHold::LoadScene(world(), "Main"));
}

void RoomMultiplayerMenu::OnDisconnected(std::string) {
  // The same guard as in OnLeftRoom: a lost connection must not end a scene that was started
  // without a room.
  if (!enabled()) return;
  isPaused = false;
  StartRoutine(SceneDeliveryHold::LoadScene(world(), "Main"));
}

}  // namespace game
