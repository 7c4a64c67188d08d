// The lobby's profile panel and one-line counters, read as a player sees them,
// with the open rooms and online players of a real lobby.

#include <gtest/gtest.h>

#include <memory>

#include "account/Authentication.h"
#include "account/Stats.h"
#include "core/AccountUtility.h"
#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "match/LobbyInterface.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;

class LobbyProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/account/lobby_profile"));
    game::AccountUtility::GenerateGuest();
    world.StepFrames(1);
  }
  game::Account& Me() { return *game::Authentication::instance->MyAccount; }
  std::string Shown(const char* object) { return world.system<platform::ui::UiSystem>().ShownText(object); }

  platform::TestWorld world;
};

TEST_F(LobbyProfile, TheNameStopsAtTheAtSignAndAGuestShowsPositionZero) {
  auto& lobby = *game::LobbyInterface::instance.get();
  EXPECT_EQ(lobby.PlayerNameField->text(), Me().username) << "a name without an at sign shows whole";
  EXPECT_EQ(Shown("Rank"), "Rank: #0");

  Me().username = "john@x.com";
  // Feed() writes the panel at once, so no frame has to pass before reading it.
  lobby.Feed();
  EXPECT_EQ(lobby.PlayerNameField->text(), "john");
  // With two at signs the first one decides; cutting at the last would show "a@b".
  Me().username = "a@b@c";
  lobby.Feed();
  EXPECT_EQ(lobby.PlayerNameField->text(), "a");
}

TEST_F(LobbyProfile, TheStatisticsFollowTheAccountEveryFrameAndTheLossLineChangesItsWord) {
  Me().level(3);
  Me().experience(40.5f);
  Me().gameLost(3);
  Me().gameWin(4);
  Me().kills(15);
  Me().deaths(6);
  Me().gamesPlayed(9);
  Me().botKills(11);
  // Two places write this line with different words: Feed() writes "Lost", and the per-frame
  // update replaces it with "Lose". The first check must therefore come before the world steps.
  game::Stats::i->Feed();
  EXPECT_EQ(Shown("Stats gameLost"), "Lost: 3");
  world.StepFrames(1);
  EXPECT_EQ(Shown("Stats gameLost"), "Lose: 3");

  // The experience line shows 340.5 although only 40.5 was set, because a level 3 account adds
  // 300. The labels are compared letter by letter, so their spelling here has to match the screen.
  const std::pair<const char*, const char*> lines[] = {
      {"Stats gamesPlayed", "Games played: 9"}, {"Stats kills", "Kills: 15"},   {"Stats deaths", "Deaths: 6"},
      {"Stats experiance", "Experiance: 340.5"}, {"Stats gameWin", "Win: 4"}, {"Stats botKills", "Bot Kills: 11"},
      {"Level", "3"},
  };
  for (const auto& [object, text] : lines) EXPECT_EQ(Shown(object), text) << object;
  auto& lobby = *game::LobbyInterface::instance.get();
  // At level 3 the bar runs to 300 and stands at 140.5, which is 100 above the experience that was
  // set and not the 340.5 of the text line.
  EXPECT_FLOAT_EQ(lobby.ExperienceBar->maxValue, 300);
  EXPECT_FLOAT_EQ(lobby.ExperienceBar->value(), 140.5f);
  EXPECT_EQ(lobby.RankSprite->sprite.texture, game::GameResources::instance->GetRankSpriteByLevel(3));

  // Locks the cursor by hand to show that the lobby frees it again on the next frame.
  game::GameResources::instance->CursorLocked(true);
  world.StepFrames(1);
  EXPECT_FALSE(game::GameResources::instance->CursorLocked());
}

TEST_F(LobbyProfile, TheCountersShowTheStoredNumbersAndTheAccountsExperience) {
  EXPECT_EQ(Shown("XpCounter"), "XP: 0") << "nothing stored yet";
  EXPECT_EQ(Shown("LevelCounter"), "Lv 1!") << "an account starts at the first level";
  // Two counters carry the same "XP: " label but read different sources: XpCounter the stored
  // number set here, ExperienceCounter the account's experience set below.
  m_PrefsHandler::SetInt("XP", 1005);
  Me().level(7);
  Me().experience(12.25f);
  world.StepFrames(2);
  EXPECT_EQ(Shown("XpCounter"), "XP: 1005");
  EXPECT_EQ(Shown("LevelCounter"), "Lv 7!");
  EXPECT_EQ(Shown("ExperienceCounter"), "XP: 12.25");
}

TEST_F(LobbyProfile, ANicknameOfThreeToTwelveCharactersIsKeptAndClosesThePanel) {
  auto& panel = *world.Find("NicknamePanel");
  struct Case {
    std::string name;
    bool kept;
  };
  // The names sit on both sides of each limit: 2 and 13 characters are refused, 3 and 12 are kept.
  // Three spaces have a valid length but are refused as blank. The last name is twelve accented
  // letters in 24 bytes, so the limit must count characters and not bytes.
  const Case cases[] = {{"ab", false},          {"abcdefghijklm", false}, {"   ", false},   {"", false},
                        {"abc", true},          {"abcdefghijkl", true},
                        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A kept name closes the panel and stores the key, so both are put back before each case.
    panel.SetActive(true);
    world.prefs().DeleteKey("Nickname");
    world.Find("Nickname")->GetComponent<platform::ui::InputField>()->SetText(c.name);
    panel.SendMessage("EnterBtn");
    EXPECT_EQ(world.prefs().HasKey("Nickname"), c.kept);
    if (c.kept) {
      EXPECT_EQ(world.prefs().GetString("Nickname"), c.name);
    }
    // The panel stays open after a refused name, so the player can try again.
    EXPECT_EQ(panel.activeSelf(), !c.kept);
  }
}

// Runs a room server and three clients in one process over a loopback network, so the counters
// show numbers from a real lobby instead of values set by the test.
TEST(LobbyCounts, TheOpenRoomsAndOnlinePlayersAreTheLobbysOwn) {
  platform::net::LoopbackNetwork net;
  platform::Log serverLog;
  serverLog.SetEcho(false);
  auto transport = net.Listen();
  platform::net::RoomServer server(*transport, serverLog);
  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
  // One frame for everything: network time moves first, then the server handles its traffic, then
  // each client world steps. Nothing progresses unless this is called.
  auto step = [&] {
    net.Advance(1.0 / 60.0);
    server.Service();
    for (auto& w : worlds) w->Step(1.0f / 60.0f);
  };
  auto connect = [&] {
    // The worlds are held by pointer, so the addresses returned from here stay valid when the
    // vector grows.
    auto& world = *worlds.emplace_back(std::make_unique<platform::TestWorld>());
    auto& network = platform::net::Network::Of(world);
    network.SetConnector([&](const std::string&) { return net.Connect(); });
    network.ConnectToRegion("eu", "1.0");
    // Waits at most 300 frames, five seconds of simulated time, so a client that never reaches the
    // lobby cannot hang the test.
    for (int i = 0; i < 300 && !network.client().InLobby(); ++i) step();
    return &world;
  };
  auto* viewer = connect();
  // GenerateGuest takes no world argument, so the viewer is made the current one before the guest
  // is created.
  viewer->MakeCurrent();
  ASSERT_TRUE(viewer->Load("tests/account/lobby_profile"));
  game::AccountUtility::GenerateGuest();
  // Each room gets a host of its own. Two hosts and the viewer make the three online players
  // expected below, with two open rooms.
  for (const char* room : {"one", "two"}) {
    auto* host = connect();
    ASSERT_TRUE(platform::net::Network::Of(*host).client().CreateRoom(room, {}));
  }
  auto shown = [&](const char* object) { return viewer->Find(object)->GetComponent<platform::ui::Text>()->text; };
  // Stops as soon as the room count arrives. If it never does, the loop runs out and the check
  // below reports the text that was shown instead.
  for (int i = 0; i < 300 && shown("Stats openRooms") != "<color=yellow>2</color> Open Rooms"; ++i) step();
  EXPECT_EQ(shown("Stats openRooms"), "<color=yellow>2</color> Open Rooms");
  EXPECT_EQ(shown("Stats playersPlaying"), "<color=yellow>3</color> Online Players");
}

}  // namespace
