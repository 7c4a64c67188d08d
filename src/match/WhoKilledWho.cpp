/*
 * Carries feed lines from the client where something happened to the whole room. The message
 * handlers end in Post, which sends networkAddMessage through this object's NetworkView; on
 * arrival the line is checked against its sender, may move the GunGame step, is coloured and goes
 * to AddLine. The rmm reference taken in Start supplies the mode, teams, scores and ladder, so
 * arriving lines are dropped until it is set. The middle text is also the kind of line: comparing
 * it with kKilled and kLeft decides how it is treated.
 */
#include "match/WhoKilledWho.h"

#include <algorithm>
#include <cmath>

#include "account/Authentication.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/ScoreBoard.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"
#include "platform/text_format.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "player/PlayerDamage.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

// The middle texts of the lines.
constexpr const char* kConnected = "connected";
// Also compared on arrival to choose the sender rule, so clients must agree on the exact text.
constexpr const char* kLeft = "left";
constexpr const char* kJoined = "joined ";
constexpr const char* kFellDown = "fell down";
// The spaces are part of the value that arriving lines are compared with.
constexpr const char* kKilled = " killed ";
constexpr const char* kWhite = "FFFFFF";

void Show(const platform::Ref<platform::ui::Text>& text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

std::string OwnName(platform::World& world) { return Network::Of(world).client().NickName(); }

// Gives 0 without a RectTransform, which AddLine takes as an unknown height.
float HeightOf(const platform::GameObject& object) {
  auto rect = object.GetComponent<platform::ui::RectTransform>();
  return rect ? rect->rect().height : 0;
}

}  // namespace

void WhoKilledWho::Describe(platform::TypeInfo<WhoKilledWho>& t) {
  namespace message = protocol::message;
  namespace cb = platform::net;
  // Creating a room and joining one share a handler, as both must switch the feed on.
  t.field("notificationsScrollRect", &WhoKilledWho::notificationsScrollRect)
      .field("notificationMessageTemplate", &WhoKilledWho::notificationMessageTemplate)
      .field("team1Kills", &WhoKilledWho::team1Kills)
      .field("team2Kills", &WhoKilledWho::team2Kills)
      .field("otherModKills", &WhoKilledWho::otherModKills)
      .message(message::AddKillNotification, &WhoKilledWho::AddKillNotification)
      .message(message::PlayerLeftRoom, &WhoKilledWho::PlayerLeftRoom)
      .message(message::PlayerJoinedTeam, &WhoKilledWho::PlayerJoinedTeam)
      .message(message::PlayerFellDown, &WhoKilledWho::PlayerFellDown)
      .message(message::PlayedDiedByAi, &WhoKilledWho::PlayedDiedByAi)
      .message(protocol::networkAddMessage.name, &WhoKilledWho::networkAddMessage)
      .message(cb::kOnJoinedRoom, &WhoKilledWho::OnJoinedRoom)
      .message(cb::kOnCreatedRoom, &WhoKilledWho::OnJoinedRoom)
      .message(cb::kOnLeftRoom, &WhoKilledWho::OnLeftRoom)
      .message(cb::kOnPlayerLeftRoom, &WhoKilledWho::OnPlayerLeftRoom);
}
PLATFORM_COMPONENT(WhoKilledWho);

void WhoKilledWho::Awake() { instance = Self<WhoKilledWho>(); }

void WhoKilledWho::Start() {
  rmm = RoomMultiplayerMenu::instance.get();
  Network& network = Network::Of(world());
  auto& client = network.client();
  // Outside a room nobody is renamed, nothing is announced and the kill texts keep their state.
  if (!client.InRoom()) return;

  // Lines and scores name players, so a second player of the same name takes a name of its own.
  for (const auto* player : network.Players()) {
    if (network.IsLocal(platform::PlayerId{player->actor}) || player->nickname != client.NickName()) continue;
    auto auth = Authentication::instance.get();
    // The account's username is the preferred base, the current nickname the fallback. Text from
    // an '@' on is cut; without one, find returns npos and substr keeps the whole name. Rook with
    // a draw of 417 becomes Rook(417).
    std::string user = auth && auth->MyAccount ? auth->MyAccount->username : client.NickName();
    // No e-mail address travels.
    client.SetNickName(user.substr(0, user.find('@')) + "(" + std::to_string(world().random().Range(0, 999)) + ")");
    break;
  }
  // Comes after the renaming, because the line carries the nickname and receivers compare it with
  // the sender's.
  PlayerJoinedRoom();

  // Modes outside this list leave otherModKills as it was set up.
  std::string gameMode = room::GameMode(world());
  bool tdm = gameMode == mode::TDM;
  Show(team1Kills, tdm);
  Show(team2Kills, tdm);
  if (tdm) Show(otherModKills, false);
  else if (gameMode == mode::DM || gameMode == mode::GunGame || gameMode == mode::FindObject) Show(otherModKills, true);
}

// ---- what this client tells the room

void WhoKilledWho::Post(const std::string& killer, const std::string& killed, const std::string& middle,
                        const std::string& team) {
  // Without a NetworkView the line is not sent, and so does not appear locally either.
  if (auto view = GetComponent<platform::net::NetworkView>())
    protocol::networkAddMessage.Send(*view, killer, killed, middle, team);
}

// Runs on the killer's client. The round-end test comes before Post; the GunGame step is not taken
// here but when the line arrives.
void WhoKilledWho::AddKillNotification(std::string killed) {
  Network& network = Network::Of(world());
  std::string team = room::LocalTeamName(world());
  auto settings = ConnectMenu::instance.get();
  int maxKills = settings ? settings->maxKills : 0;
  auto view = GetComponent<platform::net::NetworkView>();
  // This kill is not counted yet: the scores read are one short of it.
  if (rmm && view && rmm->gameMode == mode::TDM) {
    // With a limit of 20, a score of 19 passes the test, since this kill is the twentieth.
    int score = team == rmm->team_1.teamName ? rmm->team1Score : rmm->team2Score;
    if (score >= maxKills - 1) protocol::NewGameOver.Send(*view);
  } else if (rmm && view && rmm->gameMode == mode::DM) {
    rmm->RankPlayers();
    const auto* local = network.client().LocalPlayer();
    // A player without a Kills property yet counts as having none.
    int kills = local ? local->properties.Get<int>(protocol::player::Kills).value_or(0) : 0;
    if (kills >= maxKills - 1) protocol::NewGameOver.Send(*view);
  }
  Post(OwnName(world()), killed, kKilled, team);
}

void WhoKilledWho::PlayerJoinedRoom() { Post(OwnName(world()), "", kConnected, ""); }

// Posts in the name of someone who is gone, which receivers accept from the master client alone.
void WhoKilledWho::PlayerLeftRoom(std::string playerName) { Post(playerName, "", kLeft, ""); }

void WhoKilledWho::PlayerJoinedTeam(std::string teamName) { Post(OwnName(world()), "", kJoined + teamName, ""); }

// The passed name is unused: receivers want a line to name its own sender, so the local nickname
// goes out.
void WhoKilledWho::PlayerFellDown(std::string) { Post(OwnName(world()), "", kFellDown, ""); }

// Posts no line; the death matters here for the ladder alone.
void WhoKilledWho::PlayedDiedByAi(std::string) {
  if (rmm && rmm->gameMode == mode::GunGame) StepDown();
}

// ---- a line, on every client

void WhoKilledWho::networkAddMessage(std::string killer, std::string killed, std::string middle, std::string team,
                                     const platform::CallInfo& info) {
  Network& network = Network::Of(world());
  // Every line speaks for its sender, but the news of a leaver, which only the master gives.
  const auto* sender = network.Player(info.sender);
  // The sender can be missing from the player list, in which case any line other than a leave is
  // dropped.
  bool trusted = middle == kLeft ? network.IsMaster(info.sender) : sender && sender->nickname == killer;
  if (!trusted)
    return world().log().Error("WhoKilledWho: dropped a line from player " + std::to_string(info.sender.actor) +
                               " in the name of \"" + platform::ui::rich::EscapeUserText(killer) + "\"");
  if (!rmm) return;

  if (middle == kKilled && rmm->gameMode == mode::GunGame) {
    // The killer is known by the sender's id, but the victim by name alone. That is why Start
    // gives a second player of the same name another one.
    if (network.IsLocal(info.sender)) StepUp();
    else if (killed == OwnName(world())) StepDown();
  }

  std::string killerColour = platform::text::ColorToHex(rmm->team_1_Color);
  // Outside TDM both names keep the first team's colour.
  std::string victimColour = killerColour;
  if (rmm->gameMode == mode::TDM) {
    bool firstTeam = team == rmm->team_1.teamName;
    // The team is the killer's, so the victim gets the opposite colour: a kill by team_1 shows the
    // killer in team_1_Color and the victim in team_2_Color. Joins, leaves and falls are posted
    // with an empty team and turn white.
    killerColour = team.empty() ? kWhite : platform::text::ColorToHex(firstTeam ? rmm->team_1_Color : rmm->team_2_Color);
    victimColour = team.empty() ? kWhite : platform::text::ColorToHex(firstTeam ? rmm->team_2_Color : rmm->team_1_Color);
  }
  using platform::ui::rich::EscapeUserText;
  // The pieces are escaped one by one, before the colour tags go round them; escaping the finished
  // line would spoil the tags as well.
  AddLine("<color=#" + killerColour + ">" + EscapeUserText(killer) + " </color><color=white>" + EscapeUserText(middle) +
          "</color> <color=#" + victimColour + ">" + EscapeUserText(killed) + "</color>");

  auto hud = IngameInterface::instance.get();
  if (!hud) return;
  auto board = hud->ScoreBoard.get();
  // The scores are fed again just while a board is visible; either the team board or the DM one
  // will do.
  bool boardShown = (board && board->TeamAContent && board->TeamAContent->gameObject().activeInHierarchy()) ||
                    (hud->ScoresDM && hud->ScoresDM->activeInHierarchy());
  if (boardShown) hud->FeedScoreboard();
}

void WhoKilledWho::AddLine(const std::string& text) {
  if (!notificationsScrollRect || !notificationsScrollRect->content || !notificationMessageTemplate) return;
  platform::Transform& content = notificationsScrollRect->content->transform();
  platform::GameObject& line = world().Instantiate(*notificationMessageTemplate, &content);
  if (auto label = line.GetComponentInChildren<platform::ui::Text>()) label->text = text;
  // As many lines as fit, less one, so that the next line fits too; the newest line always stays.
  float lineHeight = HeightOf(line);
  // A content height of 200 with lines of 30 gives 6, and the loop below then removes from the
  // front until 5 remain. It relies on childCount falling with each Destroy.
  int capacity = lineHeight > 0 ? static_cast<int>(std::floor(HeightOf(content.gameObject()) / lineHeight)) : 0;
  // The floor of 2 keeps one line in place even when a height is unknown or the content is smaller
  // than a line.
  capacity = std::max(capacity, 2);
  while (content.childCount() >= capacity) world().Destroy(content.GetChild(0).gameObject());
}

// ---- the "GunGame" ladder

void WhoKilledWho::StepUp() {
  // Needs rmm, which networkAddMessage checks before it calls. With three weapons the steps are 0
  // to 2, so a kill on step 2 makes 3 and ends the round before any loadout is looked up.
  ++rmm->currentGun;
  if (rmm->currentGun >= static_cast<int>(rmm->gunGameWeapons.size())) return rmm->GameOverGunGame();
  // The loadout is replaced before ReInit, so that the new step's weapons are in place when the
  // weapon manager starts over.
  if (auto settings = ConnectMenu::instance.get()) settings->Loadout = rmm->LadderLoadout(rmm->currentGun, false);
  if (auto weapons = WeaponManager::instance.get()) weapons->ReInit();
}

// The weapons of the lower step come with the next spawn.
void WhoKilledWho::StepDown() {
  // Step 0 is the bottom, where a death costs nothing.
  if (rmm->currentGun <= 0) return;
  --rmm->currentGun;
  if (auto settings = ConnectMenu::instance.get()) settings->Loadout = rmm->LadderLoadout(rmm->currentGun, true);
}

// ---- the network's events

void WhoKilledWho::OnJoinedRoom() { SetEnabled(true); }

void WhoKilledWho::OnLeftRoom() { SetEnabled(false); }

void WhoKilledWho::OnPlayerLeftRoom(platform::PlayerId player) {
  Network& network = Network::Of(world());
  // The leaver must still be in the player list here, as both the owner test and the nickname
  // depend on this event.
  const auto* leaver = network.Player(player);
  if (!leaver) return;
  // Every client reports the leaver's characters to its own spectator manager, as no death message
  // comes from a player who has gone.
  if (auto spectators = WaveHumanSpectatorManager::instance.get())
    for (const auto& health : world().FindObjectsOfType<PlayerDamage>(true))
      if (auto view = health->GetComponent<platform::net::NetworkView>(); view && view->owner() == player)
        spectators->PlayerDied(platform::Ref<platform::GameObject>(&health->gameObject()));
  // Sent by one client, so the room sees a single line instead of one from each player still
  // there.
  if (network.client().IsMasterClient()) gameObject().SendMessage(protocol::message::PlayerLeftRoom, leaver->nickname);
}

}  // namespace game
