// The region, lobby and log-out buttons driven as players drive them: client worlds on one room server.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "match/LobbyInterface.h"
#include "match/menu_flow.h"
#include "platform/http/local_server.h"

namespace game::testing {
namespace {

TEST_F(MenuFlow, EachRegionButtonConnectsToItsRegionAndOpensTheLobbyUnderItsLabel) {
  struct Case {
    const char* button;
    const char* region;
    const char* label;
  };
  const Case cases[] = {{"USA", "us", "USA"}, {"Europe", "eu", "Europe"}, {"Asia", "asia", "Asia"}, {"Russia", "ru", "Asia"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto& w = Start();
    // Back from the campaign the network is still offline.
    C(w).SetOfflineMode(true);
    ASSERT_TRUE(Press(w, c.button));
    EXPECT_EQ(Popup(w), "Connecting to region");
    EXPECT_TRUE(LoadingOverlayShown(w));
    ASSERT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; }));
    EXPECT_EQ(C(w).Region(), c.region);
    EXPECT_EQ(Menu(w).regionConnected, c.label);
    EXPECT_EQ(Popup(w), "") << "the lobby's load closes the popup";
    EXPECT_FALSE(LoadingOverlayShown(w));
  }
}

TEST_F(MenuFlow, TheLobbyTabsOpenTheirPanels) {
  auto& w = InLobby();
  const std::pair<const char*, int> tabs[] = {{"Loadout Tab", -1}, {"Create Tab", 0},   {"Find Tab", 1},
                                              {"Settings Tab", 3}, {"How To Play Tab", 5}, {"Credits Tab", 6},
                                              {"Characters Tab", 7}};
  for (const auto& [tab, screen] : tabs) {
    ASSERT_TRUE(Press(w, tab));
    EXPECT_EQ(LobbyInterface::instance->curScreen, screen) << tab;
  }
  for (const char* idle : {"Refresh", "Top"}) {
    ASSERT_TRUE(Press(w, idle));
    EXPECT_EQ(LobbyInterface::instance->curScreen, 7) << idle << " opens no panel";
  }
  Step(5);
  EXPECT_EQ(Scene(w), "Main");
  EXPECT_TRUE(C(w).InLobby());
}

TEST_F(MenuFlow, ThePlayersTabAsksForTheKillsRankingOnlyForAnAccount) {
  testhttp::LocalServer web;
  web.Answer("/board/leaderboard.php", testhttp::Reply{""});
  for (const std::string& user : {std::string(), std::string("bob@x.org")}) {
    SCOPED_TRACE(user.empty() ? "guest" : user);
    auto& w = InLobby(user);
    Authentication::instance->LeaderboardServer = web.Url("/board/");
    size_t before = web.received().size();
    ASSERT_TRUE(Press(w, "Players Tab"));
    EXPECT_EQ(LobbyInterface::instance->curScreen, 2);
    ASSERT_TRUE(testhttp::StepUntilIdle(w));
    auto posts = web.received();
    if (user.empty()) {
      EXPECT_EQ(posts.size(), before);
    } else {
      ASSERT_EQ(posts.size(), before + 1);
      EXPECT_EQ(posts.back().Field("id"), "Kills");
    }
  }
  // The games close their connections before the server stops, so it need not wait them out.
  worlds.clear();
}

TEST_F(MenuFlow, ChangingRegionDisconnectsAndAnotherRegionOpensTheLobbyAgain) {
  auto& w = InLobby();
  ASSERT_TRUE(Press(w, "Change Region Tab"));
  EXPECT_EQ(LobbyInterface::instance->curScreen, 4);
  ASSERT_TRUE(StepUntil([&] { return !C(w).IsConnected(); }));
  EXPECT_EQ(Scene(w), "Main");

  ASSERT_TRUE(Press(w, "Europe"));
  ASSERT_TRUE(StepUntil([&] { return C(w).InLobby(); }));
  EXPECT_EQ(Scene(w), "Main");
  EXPECT_EQ(C(w).Region(), "eu");

  // Still connected, the region button drops the connection before making the new one.
  LobbyInterface* first = LobbyInterface::instance.get().get();
  ASSERT_TRUE(Press(w, "Europe"));
  ASSERT_TRUE(StepUntil([&] { return C(w).InLobby() && LobbyInterface::instance.get().get() != first; }));
  EXPECT_EQ(Scene(w), "Main");
}

TEST_F(MenuFlow, CreatingAMatchPlaysItsMapAndLeavingItReturnsToTheLobby) {
  auto& host = InLobby("bob@x.org");
  auto& guest = InLobby("ann@x.org");
  ASSERT_TRUE(Press(host, "Create Match"));
  EXPECT_TRUE(LoadingOverlayShown(host));
  ASSERT_TRUE(StepUntil([&] { return Scene(host) == "Depot" && C(host).InRoom(); }));
  ASSERT_TRUE(C(guest).JoinRoom(C(host).CurrentRoom()->info.name));
  ASSERT_TRUE(StepUntil([&] { return Scene(guest) == "Depot"; }));
  Step(30);
  ASSERT_EQ(C(host).CurrentRoom()->ActiveCount(), 2);

  ASSERT_TRUE(Press(guest, "Leave Match"));
  ASSERT_TRUE(StepUntil([&] { return Scene(guest) == "Main" && C(guest).InLobby(); }));
  EXPECT_FALSE(C(guest).InRoom());
  ASSERT_TRUE(StepUntil([&] { return C(host).CurrentRoom()->ActiveCount() == 1; }));
  EXPECT_EQ(Scene(host), "Depot") << "the other player plays on";
}

TEST_F(MenuFlow, LoggingOutDisconnectsDropsTheAccountAndOpensTheLoginSceneKeepingTheCounters) {
  auto& w = InLobby();
  Authentication::instance->MyAccount->kills(12);
  platform::Ref<Authentication> account = Authentication::instance.get();
  ASSERT_TRUE(Press(w, "Log Out"));
  ASSERT_TRUE(StepUntilScene(w, "LOGIN"));
  Step();
  EXPECT_FALSE(C(w).IsConnected());
  EXPECT_FALSE(account) << "the account client went with its object";
  ASSERT_TRUE(Authentication::instance.get()) << "the login scene brings a new one";
  EXPECT_FALSE(Authentication::instance->MyAccount);
  EXPECT_EQ(m_PrefsHandler::GetInt("Kills", m_PrefsHandler::kNoDefault), 12) << "logging out clears nothing";
  EXPECT_EQ(Popup(w), "");
}

TEST_F(MenuFlow, PlayingOfflineOpensTheSetUpMenuThoughTheButtonSpellsItsNameDifferently) {
  auto& w = Start();
  ASSERT_TRUE(Press(w, "Play Offline"));
  EXPECT_TRUE(LoadingOverlayShown(w));
  EXPECT_EQ(Popup(w), "Loading...");
  EXPECT_TRUE(StepUntilScene(w, "Singleplayer menu"));
}

}  // namespace
}  // namespace game::testing
