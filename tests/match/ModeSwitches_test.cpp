// Mode-dependent objects of the shared map scenes: what a player sees of them in each kind of room and in
// each offline mode. Rooms are made on an in-process room server.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "net/room_server_rig.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace game {
namespace {

using platform::net::Network;

// ShownAfterLoad walks this list, so the expected names in the tests have to follow the same
// order.
const std::vector<std::string> kSwitches = {"TdmOrWave",        "OfflineHidden",   "Music",
                                            "NotKillScoring",   "KillScoringOnly", "SurvivalRoomOnly",
                                            "NoSurvivalRoom",   "OfflineOrSurvival", "Survival",
                                            "SurvivalOrWaves",  "NotNewMode"};

// Builds a new world for each case, brings it into a room or an offline match, loads the scene of
// switches and lists which ones are still shown. The order matters: room or settings first, map
// scene second, then one frame in which the switches decide. The server side lives in the rig and
// outlasts the worlds.
class ModeSwitches : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  void Step() {
    // The server moves first, so what it sends can be handled by the world in the same step.
    AdvanceServer();
    world->Step(1.0f / 60.0f);
  }
  platform::TestWorld& Fresh() {
    // The new world is built before the old one is destroyed by the assignment, so it is made
    // current afterwards. References into the old world end here.
    world = std::make_unique<platform::TestWorld>();
    world->MakeCurrent();
    return *world;
  }
  void EnterRoom(const std::string& mode) {
    auto& w = Fresh();
    auto& network = Network::Of(w);
    // Must be in place before connecting: it leads the client to the in-process server whatever
    // address it asks for.
    network.SetConnector([this](const std::string&) { return net.Connect(); });
    ASSERT_TRUE(network.ConnectToRegion("eu", "1.0"));
    // Waits at most 300 frames, five seconds of world time, so a connection that fails ends the
    // test instead of hanging it.
    for (int i = 0; i < 300 && !network.client().InLobby(); ++i) Step();
    platform::net::RoomOptions options;
    // The mode travels as a property of the room, which is where the switches of an online match
    // take it from.
    options.customProperties.Set(protocol::room::GameMode, mode);
    ASSERT_TRUE(network.client().CreateRoom("room " + mode, options));
    for (int i = 0; i < 300 && !network.client().InRoom(); ++i) Step();
    // A failed ASSERT leaves this method but not the test that called it, so the case after it
    // would also report wrong switches.
    ASSERT_TRUE(network.client().InRoom());
  }
  // Offline, with the match settings of a single-player match as the set-up menu leaves them.
  void PlayOffline(const std::string& mode, bool campaign = false) {
    auto& w = Fresh();
    // The flag decides whether the network itself runs offline, as in the campaign. With false
    // there is simply no room.
    Network::Of(w).client().SetOfflineMode(campaign);
    auto& settings = w.CreateObject("Settings").AddComponent<ConnectMenu>();
    // One frame runs before the mode is written, so nothing the component sets up at its start can
    // replace the test's value.
    w.StepFrames(1);
    settings.gameMode = mode;
  }
  // The switches left shown after the map scene has started.
  std::vector<std::string> ShownAfterLoad() {
    // EXPECT and not ASSERT, because a method that returns a value cannot use ASSERT.
    EXPECT_TRUE(world->Load("tests/modes/switches"));
    Step();
    std::vector<std::string> shown;
    for (const auto& name : kSwitches)
      if (world->Find(name)) shown.push_back(name);
    return shown;
  }
  bool MusicPlaying() {
    auto music = world->Find("Music");
    // A hidden music object also counts as not playing, which is how the wave mode gives false.
    return music && music->GetComponent<platform::AudioSource>()->isPlaying();
  }

  std::unique_ptr<platform::TestWorld> world;
};

using Names = std::vector<std::string>;

TEST_F(ModeSwitches, InARoomTheRoomsModeDecides) {
  // The rows are easiest to read in pairs: DM differs from TDM by "TdmOrWave" alone, and "Music"
  // appears in none of them.
  const std::map<std::string, Names> expected = {
      {"TDM", {"TdmOrWave", "OfflineHidden", "KillScoringOnly", "NoSurvivalRoom", "NotNewMode"}},
      {"DM", {"OfflineHidden", "KillScoringOnly", "NoSurvivalRoom", "NotNewMode"}},
      {"YouVsBots", {"TdmOrWave", "OfflineHidden", "KillScoringOnly", "NoSurvivalRoom", "NotNewMode"}},
      {"Survival",
       {"TdmOrWave", "OfflineHidden", "NotKillScoring", "SurvivalRoomOnly", "OfflineOrSurvival", "Survival",
        "SurvivalOrWaves", "NotNewMode"}},
      {"GunGame", {"OfflineHidden", "NotKillScoring", "NoSurvivalRoom", "NotNewMode"}},
  };
  for (const auto& [mode, shown] : expected) {
    EnterRoom(mode);
    EXPECT_EQ(ShownAfterLoad(), shown) << mode;
  }
}

TEST_F(ModeSwitches, OfflineTheMatchSettingsModeDecidesAndTheMusicPlaysOutsideTheWaves) {
  struct Case {
    const char* mode;
    // The one case with true, "SpFind Object", is also the one without "OfflineHidden": that
    // switch follows the network and not the mode.
    bool campaign;
    Names shown;
    bool music;
  };
  // GunGame is here as well as in the room test because the same name gives another result
  // offline: "TdmOrWave" and "Music" appear and "NoSurvivalRoom" is gone.
  for (const Case& c : {
           Case{"SpWave", false,
                {"TdmOrWave", "OfflineHidden", "NotKillScoring", "OfflineOrSurvival", "SurvivalOrWaves", "NotNewMode"},
                false},
           Case{"SpTime", false, {"OfflineHidden", "Music", "NotKillScoring", "OfflineOrSurvival", "NotNewMode"}, true},
           Case{"SpFind Object", true, {"Music", "NotKillScoring", "OfflineOrSurvival", "NotNewMode"}, true},
           Case{"GunGame", false,
                {"TdmOrWave", "OfflineHidden", "Music", "NotKillScoring", "OfflineOrSurvival", "NotNewMode"}, true},
       }) {
    PlayOffline(c.mode, c.campaign);
    EXPECT_EQ(ShownAfterLoad(), c.shown) << c.mode;
    EXPECT_EQ(MusicPlaying(), c.music) << c.mode;
  }
}

// The maps' chat has no one to talk to while the network runs offline, as it does after the campaign.
TEST_F(ModeSwitches, TheMapsChatStaysAwayWhileTheNetworkRunsOffline) {
  // The same template is made both ways, so its hiding can be put down to the network and not to
  // the template.
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "in a room");
    if (offline) {
      Fresh();
      Network::Of(*world).client().SetOfflineMode(true);
    } else {
      EnterRoom("TDM");
    }
    auto chat = world->resources().LoadContent<platform::Template>("templates/net/Chat");
    ASSERT_TRUE(chat);
    platform::GameObject& made = world->Instantiate(*chat);
    // The object is made visible and decides in its first frame, so it has to run once before the
    // check.
    Step();
    EXPECT_EQ(made.activeSelf(), !offline);
  }
}

TEST_F(ModeSwitches, TheNewModesOfTheMatchManagerHideTheirObject) {
  // The empty name stands for a scene without a match manager, where the object stays.
  for (const auto& [mode, shown] : std::map<std::string, bool>{
           {"GunGame", false}, {"FindObject", false}, {"TDM", true}, {"", true}}) {
    auto& w = Fresh();
    ASSERT_TRUE(w.Load("tests/modes/switches"));
    // Added after loading but before the first frame, so the switch finds the manager's mode when
    // it decides. There is neither a room nor a settings menu here.
    if (!mode.empty()) w.CreateObject("Match").AddComponent<RoomMultiplayerMenu>().gameMode = mode;
    w.StepFrames(1);
    EXPECT_EQ(static_cast<bool>(w.Find("NotNewMode")), shown) << mode;
  }
}

}  // namespace
}  // namespace game
