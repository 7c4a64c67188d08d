/*
 * Takes several client worlds through one match. Connect brings a world to the lobby, Enter builds
 * on it to create or join the room and wait for the map, and Play builds on Enter to spawn a
 * character and wait until it can be hurt. The first Enter sets roomName and mapName, and later
 * calls join that room for as long as roomName stays set. Step advances the server and then every
 * world, and the waits are loops over it. Lookups find players by nickname, so names within a room
 * must differ.
 */
#include "match/online_match.h"

#include "account/Authentication.h"
#include "match/ConnectMenu.h"
#include "match/WhoKilledWho.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_system.h"

namespace game::testing {

using platform::net::Network;

void KillFeedSpy::Describe(platform::TypeInfo<KillFeedSpy>& t) {
  namespace message = protocol::message;
  // Binds each message name to the handler that records it. The handlers append to one list, so
  // seen keeps the messages in the order they arrive.
  t.message(message::PlayerJoinedTeam, &KillFeedSpy::PlayerJoinedTeam)
      .message(message::PlayerFellDown, &KillFeedSpy::PlayerFellDown)
      .message(message::AddKillNotification, &KillFeedSpy::AddKillNotification)
      .message(message::PlayedDiedByAi, &KillFeedSpy::PlayedDiedByAi);
}
PLATFORM_COMPONENT(KillFeedSpy);

platform::TestWorld& OnlineMatch::Connect(const std::string& name) {
  // The list holds pointers, so the returned reference stays valid when later players make the
  // list grow.
  auto& w = *worlds.emplace_back(std::make_unique<platform::TestWorld>());
  w.MakeCurrent();
  Network::Of(w).SetConnector([this](const std::string&) { return net.Connect(); });
  EXPECT_TRUE(w.Load("tests/match/lobby"));
  Account account;
  account.username = name;
  Authentication::instance.get()->MyAccount = account;
  Step();
  Network::Of(w).ConnectToRegion("eu", Local(w, ConnectMenu::instance)->GameVersion);
  EXPECT_TRUE(StepUntil([&] { return C(w).InLobby(); })) << name << " never reached the lobby";
  return w;
}

platform::TestWorld& OnlineMatch::Enter(const std::string& name, const std::string& mode) {
  auto& w = Connect(name);
  // An empty roomName marks the first player, who creates the room. With mode TDM the first call
  // creates "Match: TDM" and a second call joins it, whatever mode that second call passes.
  if (roomName.empty()) {
    ConnectMenu& menu = *Local(w, ConnectMenu::instance);
    menu.gameMode = mode;
    menu.newRoomName = "Match";
    // The hook runs after the defaults are set and before mapName is read, so a map it selects is
    // also the one waited for below.
    if (configureRoom) configureRoom(menu);
    mapName = menu.allMaps.at(menu.selectedMap).mapName;
    menu.CreateRoom();
    // Later players join by this exact string, so it must agree with the name CreateRoom gives the
    // room.
    roomName = "Match: " + mode;
  } else {
    Local(w, ConnectMenu::instance)->CheckPlayerNameAndRoom();
    C(w).JoinRoom(roomName);
  }
  EXPECT_TRUE(StepUntil([&] { return w.scenes().activeScene().name() == mapName; })) << name << " never saw " << mapName;
  Step();
  // The match manager belongs to the loaded map, so the spy can be added only now. Messages sent
  // before this point are not in its list.
  Manager(w).gameObject().AddComponent<KillFeedSpy>();
  return w;
}

namespace {
// A fixture may hold worlds left in an earlier room of the same test.
bool SameRoom(platform::TestWorld& a, platform::TestWorld& b) {
  const auto* ra = Network::Of(a).client().CurrentRoom();
  const auto* rb = Network::Of(b).client().CurrentRoom();
  // A world outside a room has no current room, and two such worlds do not count as sharing one.
  return ra && rb && ra->info.name == rb->info.name;
}
}  // namespace

platform::TestWorld& OnlineMatch::Play(const std::string& name, int team, const std::string& mode) {
  auto& w = Enter(name, mode);
  Manager(w).SpawnPlayer(TeamName(team));
  // The fights of these tests start once the new character's spawn protection is over on every client.
  if (auto own = Manager(w).Player()) own->GetComponent<PlayerNetworkController>()->SpawnProtectionTimer = 0;
  // Clearing the timer touches only the character in the player's own world, so the wait lasts
  // until each world in the room has a copy whose protection flag is off. Worlds in other rooms
  // are skipped, because waiting for a copy there would use up all the frames and fail.
  EXPECT_TRUE(StepUntil([&] {
    for (auto& other : worlds) {
      if (!SameRoom(*other, w)) continue;
      platform::GameObject* copy = CharacterOf(*other, name);
      if (!copy || copy->GetComponent<PlayerNetworkController>()->IsSpawnProtected) return false;
    }
    return true;
  })) << name << "'s character is still protected somewhere";
  Step(3);
  return w;
}

void OnlineMatch::Kill(platform::TestWorld& killer, const std::string& victim) {
  killer.MakeCurrent();
  platform::GameObject* character = CharacterOf(killer, victim);
  ASSERT_TRUE(character) << "no character of " << victim;
  // The hit starts at the chest and climbs through the parents, so the damage handler may sit
  // above the body part that was struck. The steps afterwards give the server and the other
  // clients frames in which to pass the result on.
  character->transform().Find("Chest")->gameObject().SendMessageUpwards(protocol::message::ApplyDamage, 500.0f);
  Step(3);
}

void OnlineMatch::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    AdvanceServer();
    for (auto& w : worlds) w->Step(1.0f / 60.0f);
    // Runs once all worlds have played the frame, so a check made here compares clients at the
    // same point in time.
    if (afterEachFrame) afterEachFrame();
  }
}

void OnlineMatch::StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

bool OnlineMatch::StepUntil(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) Step();
  return done();
}

platform::net::Client& OnlineMatch::C(platform::TestWorld& w) { return Network::Of(w).client(); }

// Any number other than 1 gives the second team.
std::string OnlineMatch::TeamName(int team) { return team == 1 ? protocol::kTeam1Name : protocol::kTeam2Name; }

platform::Value OnlineMatch::PlayerProperty(platform::TestWorld& w, const std::string& name, const char* key) {
  for (const auto* player : Network::Of(w).Players())
    if (player->nickname == name)
      if (const auto* value = player->properties.Find(key)) return *value;
  // An empty value stands both for an unknown player and for a player without that key.
  return {};
}

platform::Value OnlineMatch::RoomProperty(platform::TestWorld& w, const char* key) {
  const auto* room = C(w).CurrentRoom();
  // Outside a room the result is an empty value, the same as for a missing key.
  const auto* value = room ? room->info.properties.Find(key) : nullptr;
  return value ? *value : platform::Value{};
}

platform::GameObject* OnlineMatch::CharacterOf(platform::TestWorld& w, const std::string& owner) {
  Network& network = Network::Of(w);
  for (const auto& health : w.FindObjectsOfType<PlayerDamage>(true)) {
    // A copy is matched through its view's owner, which is resolved to a player of the room.
    // Copies without a view, or whose owner is no longer known, are passed over.
    auto view = health->GetComponent<platform::net::NetworkView>();
    const auto* player = view ? network.Player(view->owner()) : nullptr;
    if (player && player->nickname == owner) return &health->gameObject();
  }
  return nullptr;
}

PlayerDamage& OnlineMatch::Health(platform::TestWorld& w, const std::string& owner) {
  platform::GameObject* character = CharacterOf(w, owner);
  if (!character) {
    ADD_FAILURE() << "no character of " << owner;
    std::abort();
  }
  // Callers go on to use the component directly, so its world is left current for them.
  w.MakeCurrent();
  return *character->GetComponent<PlayerDamage>();
}

int OnlineMatch::CharacterCount(platform::TestWorld& w) {
  return static_cast<int>(w.FindObjectsOfType<PlayerDamage>(true).size());
}

// The spy is added by Enter, so w must have come through Enter or Play, not just Connect.
KillFeedSpy& OnlineMatch::Feed(platform::TestWorld& w) { return *Manager(w).GetComponent<KillFeedSpy>(); }

std::vector<std::string> OnlineMatch::FeedLines(platform::TestWorld& w) {
  std::vector<std::string> lines;
  platform::Transform& content = Local(w, WhoKilledWho::instance)->notificationsScrollRect->content->transform();
  // Lines are read in child order with their markup stripped, so tests can compare plain words
  // whatever the colours.
  for (int i = 0; i < content.childCount(); ++i)
    lines.push_back(platform::ui::rich::Strip(content.GetChild(i).gameObject().GetComponent<platform::ui::Text>()->text));
  return lines;
}

bool OnlineMatch::Press(platform::TestWorld& w, const std::string& button) {
  w.MakeCurrent();
  return w.system<platform::ui::UiSystem>().Press(button);
}

Account& OnlineMatch::AccountOf(platform::TestWorld& w) { return *Local(w, Authentication::instance)->MyAccount; }

platform::net::NetworkView& OnlineMatch::MatchView(platform::TestWorld& w) {
  return *Manager(w).GetComponent<platform::net::NetworkView>();
}

std::vector<std::string> OnlineMatch::Sounds(platform::TestWorld& w) {
  std::vector<std::string> names;
  for (const auto& voice : w.system<platform::AudioSystem>().played()) names.push_back(voice.clipName);
  return names;
}

}  // namespace game::testing
