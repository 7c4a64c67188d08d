// The match settings and the connection driven as players drive them: client worlds on one room server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/LobbyInterface.h"
#include "match/QuickPlayButton.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/ServerChose.h"
#include "net/RoomProtocol.h"
#include "net/room_server_rig.h"
#include "platform/field_codec.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/scene.h"
#include "platform/test_world.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using platform::net::Client;
using platform::net::Network;

// Stands in for the map's match manager: it resumes the message queue when created.
class MatchStandIn : public platform::Behaviour {
 public:
  // Lifts the pause the menu puts on the message queue once a room is entered. Without it a client
  // in the loaded map would go on holding back what the room sends.
  void Awake() override { Network::Of(world()).client().SetQueuePaused(false); }
};
PLATFORM_COMPONENT(MatchStandIn);

// A per-world static as the given world holds it.
template <class T>
T& Local(platform::TestWorld& w, const platform::WorldLocal<T>& local) {
  // get() takes no world, so the world has to be made current first. It stays current afterwards,
  // which later calls in a test rely on.
  w.MakeCurrent();
  return local.get();
}

platform::WorldOptions Options() {
  auto o = platform::TestWorld::Quiet();
  o.contentDir = std::filesystem::path(__FILE__).parent_path() / "content";
  return o;
}

// Runs whole game worlds and bare clients against one in-process room server. Start gives a
// signed-in world at the login scene, InLobby takes it on to the lobby, and RawRoom lets a bare
// client open a room. Nothing moves by itself: Step advances the server, then the worlds, then the
// bare clients, so a request and its answer take more than one step and tests wait with StepUntil.
class ConnectMenuTest : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  // A game started at the login scene, signed in as user, with the given preferences already stored.
  platform::TestWorld& Start(const std::string& user = "bob@x.org", const std::function<void()>& stored = {}) {
    // Worlds are held by pointer, so the reference returned here stays valid when a later Start
    // makes the vector grow.
    auto& w = *worlds.emplace_back(std::make_unique<platform::TestWorld>(Options()));
    w.MakeCurrent();
    // Runs once this world is current and before the login scene loads, so whatever reads
    // preferences at startup already finds them.
    if (stored) stored();
    EXPECT_TRUE(w.scenes().LoadScene("LOGIN"));
    // The address asked for is ignored: whatever the region, the connection leads to the one
    // server, which is how the worlds can meet.
    Network::Of(w).SetConnector([this](const std::string&) { return net.Connect(); });
    Network::Of(w).client().RegisterNetworkTemplate("Characters/");
    Account account;
    account.username = user;
    Authentication::instance.get()->MyAccount = account;
    Step();
    return w;
  }
  platform::TestWorld& InLobby(const std::string& user = "bob@x.org") {
    auto& w = Start(user);
    // The menu's own version is passed on because rooms are listed only to clients of the same
    // version.
    Network::Of(w).ConnectToRegion("eu", Menu(w).GameVersion);
    // Both are awaited, since a client in the lobby does not yet mean that the "Main" scene has
    // replaced the login scene.
    EXPECT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; }));
    Step();
    return w;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // With the server first, what a world sends in one step is handled at the start of the next.
      AdvanceServer();
      for (auto& w : worlds) w->Step(1.0f / 60.0f);
      for (auto& raw : raws) raw->Update();
    }
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 600) {
    // The condition is tested before each step, so no frame runs if it already holds. The default
    // 600 frames are ten seconds of world time.
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  // Going through Local also makes w current, so a menu call made right after it runs in the right
  // world.
  static ConnectMenu& Menu(platform::TestWorld& w) { return *Local(w, ConnectMenu::instance); }
  static Client& C(platform::TestWorld& w) { return Network::Of(w).client(); }
  static std::string Scene(platform::TestWorld& w) { return w.scenes().activeScene().name(); }
  static std::string Popup(platform::TestWorld& w) {
    w.MakeCurrent();
    auto& f = *Feedback::instance.get();
    // A hidden popup reads as an empty text, so comparing with "" checks that it is closed.
    return f.FeedbackObj->activeSelf() ? f.FeedbackText->text : "";
  }
  static std::vector<std::string> Names(const std::vector<Weapon>& weapons) {
    std::vector<std::string> names;
    for (const auto& w : weapons) names.push_back(w.Name);
    return names;
  }
  // A room made by a bare client of the same version, as a modified game might make it.
  void RawRoom(const std::string& name, platform::net::RoomOptions options) {
    rawLog.SetEcho(false);
    // The client is kept for the rest of the test and updated by Step, so the room it made stays
    // occupied while the game worlds look at it.
    auto& raw = *raws.emplace_back(std::make_unique<Client>(rawLog, [this] { return net.Now(); }));
    raw.Connect(net.Connect(), "eu", "1.0");
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(StepUntil([&] { return raw.InLobby(); }));
    ASSERT_TRUE(raw.CreateRoom(name, options));
    ASSERT_TRUE(StepUntil([&] { return raw.InRoom(); }));
    Step();
  }

  // Members are destroyed in reverse order and before the rig they connect to: first the bare
  // clients, then the log they were given, then the worlds.
  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
  platform::Log rawLog;
  std::vector<std::unique_ptr<Client>> raws;
};

TEST_F(ConnectMenuTest, AFirstStartEmptiesEverySlotAndTakesTheStartWeapons) {
  auto& w = Start();
  ConnectMenu& menu = Menu(w);
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol"));
  // Slots 0 to 2 hold the catalogue indices 0 to 2 of the start weapons; slots 3 and 4 hold -1,
  // which stands for empty.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(m_PrefsHandler::GetInt("loadoutslot_" + std::to_string(i), m_PrefsHandler::kNoDefault), i < 3 ? i : -1) << i;
  EXPECT_TRUE(w.log().Contains("Saving weapon id 2 on loadoutslot_2"));
  EXPECT_EQ(menu.GamePlays, 1);
  EXPECT_EQ(menu.gameMode, "GunGame");
  EXPECT_EQ(m_PrefsHandler::GetString("LastMpMode", ""), "GunGame");
  EXPECT_THAT(menu.maxPlayersOptions, ElementsAre(2, 4, 6, 8, 10));
  // This is an index into maxPlayersOptions, not a count: 2 selects 6 players, the limit a created
  // room gets.
  EXPECT_EQ(menu.maxPlayers, 2);
  EXPECT_THAT(menu.timeOptions, ElementsAre(1, 5, 10, 15, 20, 40, 60));
  // The number starts after the five characters of "Room ".
  int n = std::stoi(menu.newRoomName.substr(5));
  EXPECT_TRUE(menu.newRoomName.rfind("Room ", 0) == 0 && n >= 111 && n <= 9998) << menu.newRoomName;
  EXPECT_EQ(menu.playerName, "bob@x.org");
}

TEST_F(ConnectMenuTest, RestoringSkipsEmptyMissingAndUnknownSlots) {
  auto& w = Start("bob", [] {
    // Marks the first start as done; otherwise the slots below would be emptied and the start
    // weapons handed out.
    m_PrefsHandler::SetInt("first_time", 1);
    m_PrefsHandler::SetInt("loadoutslot_0", -1);
    m_PrefsHandler::SetInt("loadoutslot_1", 4);
    m_PrefsHandler::SetInt("loadoutslot_2", 99);
    m_PrefsHandler::SetInt("loadoutslot_3", 3);
    m_PrefsHandler::SetInt("GamePlays", 7);
  });
  // Slot 0 is empty, 99 is no known weapon and slot 4 was never written. That leaves 4 and 3, the
  // Shotgun and the SMG, in slot order rather than catalogue order.
  EXPECT_THAT(Names(Menu(w).Loadout), ElementsAre("Shotgun", "SMG"));
  EXPECT_EQ(Menu(w).GamePlays, 8);
}

TEST_F(ConnectMenuTest, CreatingARoomWritesTheSettingsAndLoadsItsMapWithTheQueuePaused) {
  auto& host = InLobby();
  ConnectMenu& menu = Menu(host);
  // The text in this field becomes the room's password, which is why the room is locked below and
  // the guest has to give "pw".
  Local(host, LobbyInterface::instance)->MatchPassword->SetText("pw");
  menu.gameMode = "DM";
  menu.CreateRoom();
  EXPECT_EQ(Popup(host), "LOADING");
  EXPECT_EQ(C(host).NickName(), "bob");
  ASSERT_TRUE(StepUntil([&] { return C(host).InRoom(); }));
  const auto& room = C(host).CurrentRoom()->info;
  EXPECT_EQ(room.name, menu.newRoomName + ": DM");
  EXPECT_EQ(room.maxPlayers, 6);
  // A new room starts hidden, so the guest below joins it by name and other tests make it visible
  // before expecting it in a list.
  EXPECT_FALSE(room.visible);
  EXPECT_TRUE(room.open);
  EXPECT_TRUE(room.locked);
  using P = platform::net::Properties;
  EXPECT_EQ(room.properties, (P{{"MapName", std::string("Depot")}, {"RoundDuration", 1}, {"GameMode", std::string("DM")},
                                {"Version", 3}, {"ObjectsToSpawn", 5}, {"MaxAiPerPlayer", 3}, {"MaxKills", 20}}));
  EXPECT_EQ(C(host).CurrentRoom()->lobbyKeys, protocol::kLobbyProperties);
  // The room is entered but its map is not loaded yet. Messages wait in the queue until the map's
  // MatchStandIn resumes it.
  EXPECT_TRUE(C(host).QueuePaused());
  EXPECT_EQ(Popup(host), "LOADING");
  ASSERT_TRUE(StepUntil([&] { return Scene(host) == "Depot"; }));
  EXPECT_FALSE(C(host).QueuePaused()) << "the map resumed it";
  EXPECT_EQ(Popup(host), "");

  auto& guest = InLobby("amy");
  C(guest).JoinRoom(room.name, "wrong");
  Step(3);
  EXPECT_EQ(Popup(guest), "Could not join the match: wrong password");
  C(guest).JoinRoom(room.name, "pw");
  EXPECT_TRUE(StepUntil([&] { return Scene(guest) == "Depot"; }));
}

TEST_F(ConnectMenuTest, CreationIsRefusedWithoutWeaponsOrWithAListedName) {
  // The room exists before the game enters the lobby, so its name is already in the list that
  // CreateRoom checks.
  RawRoom("Room 500: DM", {});
  auto& w = InLobby();
  ConnectMenu& menu = Menu(w);
  std::vector<Weapon> kept = menu.Loadout;
  menu.Loadout.clear();
  menu.CreateRoom();
  EXPECT_EQ(Popup(w), "Select at least one weapon on your loadout before creating a match!");
  menu.Loadout = kept;
  // The name compared is the full one, "Room 500" plus ": DM". The same "Room 500" is therefore
  // accepted below once the mode is "TDM".
  menu.newRoomName = "Room 500";
  menu.gameMode = "DM";
  menu.CreateRoom();
  EXPECT_EQ(Popup(w), "Room name in use please choose another :(");
  // Gives a request time to be answered, to show that the refusal sent none to the server.
  Step(3);
  EXPECT_FALSE(C(w).InRoom());
  menu.gameMode = "TDM";
  menu.CreateRoom();
  EXPECT_TRUE(StepUntil([&] { return C(w).InRoom(); }));
}

TEST_F(ConnectMenuTest, ARefusedSurvivalRoomClosesTheWaitAndGivesTheLoadoutBack) {
  platform::net::RoomOptions hidden;
  // A hidden room is not in the lobby list, so the menu cannot see the clash itself and the
  // refusal has to come from the server.
  hidden.visible = false;
  RawRoom("Room 7: Survival", hidden);
  auto& w = InLobby();
  ConnectMenu& menu = Menu(w);
  menu.Loadout.push_back(menu.Loadout.front());
  menu.Loadout.back().Name = "Gun B";
  menu.newRoomName = "Room 7";
  menu.gameMode = "Survival";
  menu.CreateRoom();
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol", "Gun B"));
  Step(3);
  EXPECT_TRUE(w.log().Contains("Failed on creating room"));
  EXPECT_EQ(Popup(w), "Could not create the match: name in use");
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol", "Gun B"));
  // The third weapon was a Pistol before and after, so the names alone do not show the restoring;
  // the emptied backup does.
  EXPECT_TRUE(menu.oldLoadout.empty());
}

TEST_F(ConnectMenuTest, ASurvivalMatchKeepsTheChosenLoadoutForAfterwards) {
  auto& w = InLobby();
  ConnectMenu& menu = Menu(w);
  // The list copies its weapons before the assignment replaces Loadout, so reading from Loadout
  // here is sound. Renaming the copies lets the test tell the third entry from the fourth.
  menu.Loadout = {menu.Loadout[0], menu.Loadout[1], menu.Loadout[2], menu.Loadout[2]};
  menu.Loadout[2].Name = "Gun A";
  menu.Loadout[3].Name = "Gun B";
  menu.gameMode = "Survival";
  menu.CreateRoom();
  // Survival puts a Pistol in place of the third entry, "Gun A", and leaves the fourth alone.
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol", "Gun B"));
  ASSERT_TRUE(StepUntil([&] { return Scene(w) == "Depot"; }));
  C(w).LeaveRoom();
  Step(2);
  // Coming back to the menu scene after leaving the room is what brings "Gun A" back.
  w.scenes().LoadScene("Main");
  Step();
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Gun A", "Gun B"));

  // Repeats the exchange with three weapons, so that it does not depend on a fourth being there.
  menu.Loadout.pop_back();
  menu.CreateRoom();
  EXPECT_THAT(Names(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol"));
}

TEST_F(ConnectMenuTest, ARoomOnAMapThisGameDoesNotHaveIsLeft) {
  platform::net::RoomOptions options;
  // The map name is whatever the room's creator wrote, so the menu has to compare it with the maps
  // it has before loading one.
  options.customProperties = {{"MapName", std::string("../Secret")}};
  RawRoom("odd", options);
  auto& w = InLobby();
  C(w).JoinRoom("odd");
  ASSERT_TRUE(StepUntil([&] { return !Popup(w).empty(); }));
  Step(3);
  EXPECT_EQ(Popup(w), "This match is played on a map you do not have");
  EXPECT_FALSE(C(w).InRoom());
  EXPECT_EQ(Scene(w), "Main");
}

TEST_F(ConnectMenuTest, QuickPlayJoinsAVisibleUnlockedRoomOrCreatesOne) {
  platform::net::RoomOptions locked;
  // The room is listed but asks for a password, so quick play cannot use it and has to create one.
  locked.password = "x";
  RawRoom("locked", locked);
  auto& first = Start("first");
  // This world is not connected yet: the button has to connect first, and quickPlay keeps the
  // request until a room is entered.
  first.CreateObject("button").AddComponent<QuickPlayButton>().QuickPlay();
  EXPECT_TRUE(Local(first, QuickPlayButton::quickPlay));
  ASSERT_TRUE(StepUntil([&] { return Scene(first) == "Depot"; }));
  EXPECT_TRUE(first.log().Contains("Joined master server"));
  EXPECT_TRUE(first.log().Contains("Failed to join room, creating..."));
  EXPECT_FALSE(Local(first, QuickPlayButton::quickPlay));
  std::string created = C(first).CurrentRoom()->info.name;
  EXPECT_EQ(created, Menu(first).newRoomName + ": GunGame");

  C(first).SetRoomVisible(true);
  Step(3);
  // The second player is already in the lobby when pressing, which covers the path without a
  // connection to make.
  auto& second = InLobby("second");
  Local(second, QuickPlayButton::Instance)->QuickPlay();
  ASSERT_TRUE(StepUntil([&] { return C(second).InRoom(); }));
  EXPECT_EQ(C(second).CurrentRoom()->info.name, created);
}

TEST_F(ConnectMenuTest, LeavingARoomKeepsMaxPlayersAnIndex) {
  auto& w = InLobby();
  ConnectMenu& menu = Menu(w);
  // A value that is already an index, such as 2, is kept. A player count becomes its index in 2,
  // 4, 6, 8, 10: 6 gives 2 and 10 gives 4. Anything else, such as 7 or -1, falls back to 2.
  for (auto [before, after] : {std::pair{2, 2}, {6, 2}, {10, 4}, {7, 2}, {-1, 2}}) {
    menu.maxPlayers = before;
    menu.OnLeftRoom();
    EXPECT_EQ(menu.maxPlayers, after) << before;
  }
}

TEST_F(ConnectMenuTest, NamesSentToTheNetworkAreCutAtTheAtSign) {
  // A user name and a room name of blanks alone count as missing, so the menu makes up both. The
  // made-up player name has no at sign and reaches the network uncut.
  auto& w = InLobby("   ");
  ConnectMenu& menu = Menu(w);
  menu.newRoomName = " ";
  menu.CheckPlayerNameAndRoom();
  EXPECT_EQ(menu.playerName.substr(0, 6), "Player");
  EXPECT_EQ(menu.newRoomName.substr(0, 10), "Room Name ");
  EXPECT_EQ(C(w).NickName(), menu.playerName);
}

TEST_F(ConnectMenuTest, LosingTheConnectionInAMatchTakesTheOwnCharacterAway) {
  auto& w = InLobby();
  Menu(w).CreateRoom();
  ASSERT_TRUE(StepUntil([&] { return Scene(w) == "Depot"; }));
  w.MakeCurrent();
  auto character = Network::Of(w).Instantiate("Characters/Team1/Soldier", platform::vec3(0), platform::quat(1, 0, 0, 0));
  // The match menu is told which character is the player's own, since that is the one it removes
  // when the connection is lost.
  Local(w, RoomMultiplayerMenu::instance)->Player(character);
  C(w).Disconnect();
  Step();
  EXPECT_FALSE(character);
}

TEST_F(ConnectMenuTest, TheCampaignMenuIsLoadedOffline) {
  auto& w = Start();
  Menu(w).LoadScene("CampaignMenu");
  EXPECT_EQ(Popup(w), "Loading...");
  // Offline mode is on as soon as the call returns, before the scene has loaded.
  EXPECT_TRUE(C(w).OfflineMode());
  EXPECT_TRUE(StepUntil([&] { return Scene(w) == "CampaignMenu"; }));
  EXPECT_FALSE(C(w).InRoom());
}

TEST_F(ConnectMenuTest, TheOlderRegionChooserMeetsOnlyItsOwnVersion) {
  auto& current = InLobby("current");
  Menu(current).CreateRoom();
  ASSERT_TRUE(StepUntil([&] { return Scene(current) == "Depot"; }));
  // Made visible so that an empty list in the older client can come only from its version; the
  // peer below sees this one room.
  C(current).SetRoomVisible(true);
  auto& old = Start("old");
  auto& holder = old.CreateObject("chooser");
  // Entering the lobby changes the scene, and the chooser has to outlive that for its disconnect
  // to be tested.
  old.DontDestroyOnLoad(holder);
  auto& chooser = holder.AddComponent<ServerChose>();
  for (auto* child : {&old.CreateObject("lob"), &old.CreateObject("dialog")}) child->transform().SetParent(&holder.transform());
  chooser.lob = old.Find("chooser/lob");
  chooser.serverdialog = old.Find("chooser/dialog");
  chooser.serverdialog->SetActive(false);
  chooser.eu();
  ASSERT_TRUE(StepUntil([&] { return C(old).InLobby(); }));
  Step(3);
  EXPECT_EQ(C(old).GameVersion(), "2.0");
  EXPECT_TRUE(C(old).RoomList().empty());
  auto& sameVersion = InLobby("peer");
  EXPECT_EQ(C(sameVersion).RoomList().size(), 1u);

  // Ends the connection and swaps the two children back, so that a region can be chosen again.
  chooser.chooseserverondisconect();
  Step();
  EXPECT_FALSE(C(old).IsConnected());
  EXPECT_FALSE(chooser.lob->activeSelf());
  EXPECT_TRUE(chooser.serverdialog->activeSelf());
}

}  // namespace
}  // namespace game
