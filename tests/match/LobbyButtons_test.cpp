// The region, lobby and log-out buttons driven as players drive them: client worlds on one room server,
// first at a small login scene with the match settings, then in the lobby scene "Main" and the online map.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "match/LobbyInterface.h"
#include "match/MenuButton.h"
#include "match/lobby_rig.h"
#include "match/menu_flow.h"
#include "platform/http/local_server.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

// Presses the region, lobby and log-out buttons and checks the connection, scene, popup and labels
// that follow. A press mostly starts work that ends some frames later, so the tests step the
// worlds with StepUntil before they read a result. The MenuFlow tests follow the way from the
// region buttons into the lobby. The LobbyButtons tests begin in the lobby and go through its
// tabs, a region change, a match with two clients and logging out.
TEST_F(MenuFlow, EachRegionButtonConnectsToItsRegionAndOpensTheLobbyUnderItsLabel) {
  struct Case {
    const char* button;
    const char* region;
    const char* label;
  };
  // Russia and Asia share one label, so the label alone cannot tell them apart; the region code is
  // checked beside it.
  const Case cases[] = {{"USA", "us", "USA"}, {"Europe", "eu", "Europe"}, {"Asia", "asia", "Asia"}, {"Russia", "ru", "Asia"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto& w = Start();
    // Back from the campaign the network is still offline.
    C(w).SetOfflineMode(true);
    ASSERT_TRUE(Press(w, c.button));
    // No step comes between the press and these checks: the popup and overlay belong to the press
    // itself, before the connection is made.
    EXPECT_EQ(Popup(w), "Connecting to region");
    EXPECT_TRUE(LoadingOverlayShown(w));
    // Waits for the network lobby and the scene together, since one can be ready while the other
    // is still on its way.
    ASSERT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; }));
    EXPECT_EQ(C(w).Region(), c.region);
    EXPECT_EQ(Menu(w).regionConnected, c.label);
    EXPECT_EQ(Popup(w), "") << "the lobby's load closes the popup";
    EXPECT_FALSE(LoadingOverlayShown(w));
  }
}

TEST_F(MenuFlow, ARegionPressedWhileAnotherIsStillConnectingWins) {
  auto& w = Start();
  ASSERT_TRUE(Press(w, "USA"));
  // One step lets the attempt for "us" get under way, so that the second press meets a connection
  // in progress.
  Step();
  ASSERT_TRUE(Press(w, "Europe"));
  ASSERT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; }));
  EXPECT_EQ(C(w).Region(), "eu");
  EXPECT_EQ(Menu(w).regionConnected, "Europe");
  // Region and label could both end up right after a refused attempt, so the log is searched as
  // well.
  EXPECT_FALSE(w.log().Contains("cannot connect"));
}

TEST_F(MenuFlow, PlayingOfflineOpensTheSetUpMenuThoughTheButtonSpellsItsNameDifferently) {
  auto& w = Start();
  ASSERT_TRUE(Press(w, "Play Offline"));
  EXPECT_TRUE(LoadingOverlayShown(w));
  EXPECT_EQ(Popup(w), "Loading...");
  EXPECT_TRUE(StepUntilScene(w, "Singleplayer menu"));
}

// Adds helpers that make a world current before its interface is used. With two clients running,
// as ann and bob below, the current world may otherwise be the other player's.
class LobbyButtons : public LobbyRig {
 protected:
  static bool IsShown(platform::TestWorld& w, std::string_view object) {
    w.MakeCurrent();
    return w.system<platform::ui::UiSystem>().IsShown(object);
  }
  static bool Click(platform::TestWorld& w, std::string_view object) {
    w.MakeCurrent();
    return Press(w, object);
  }
};

TEST_F(LobbyButtons, ThePanelButtonsOpenTheirPanelsAsOneRadioGroup) {
  auto& w = InLobby("ann@x.org");
  const std::pair<const char*, const char*> tabs[] = {
      {"ShowCreateButton", "CreatePanel"},   {"ShowLoadoutButton", "LoadoutPanel"},
      {"ShowCharactersButton", "CharactersPanel"}, {"ShowSettingsButton", "SettingsPanel"},
      {"ShowHowToPlayButton", "HowToPlayPanel"}, {"ShowCreditsButton", "CreditsPanel"},
      {"ShowFindButton", "FindPanel"}};
  for (const auto& [button, panel] : tabs) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Click(w, button));
    EXPECT_TRUE(IsShown(w, panel));
    // Gathers the name of each lobby tab in its selected colour. Comparing the whole list with one
    // name fails both when no tab is lit and when the previous one stayed lit.
    std::vector<std::string> selected;
    for (const auto& tab : w.FindObjectsOfType<MenuButton>())
      if (tab->kind == "LobbyPanel" && tab->curColor == tab->SelectedColor) selected.push_back(tab->name());
    EXPECT_EQ(selected, std::vector<std::string>{button});
  }
  // The loop ended on the find panel, so the create panel must be opened again before its map name
  // can be read.
  ASSERT_TRUE(Click(w, "ShowCreateButton"));
  EXPECT_EQ(Shown(w, "MapName"), "Map: Outpost") << "the create panel shows the chosen map";
  Step(5);
  EXPECT_TRUE(C(w).InLobby());
}

TEST_F(LobbyButtons, ThePlayersButtonAsksForTheKillsRankingOnlyForAnAccount) {
  testhttp::LocalServer web;
  web.Answer("/board/leaderboard.php", testhttp::Reply{""});
  for (bool guest : {true, false}) {
    SCOPED_TRACE(guest ? "guest" : "account");
    auto& w = InLobby("ann@x.org");
    Authentication& auth = *Local(w, Authentication::instance);
    auth.MyAccount->IsGuest = guest;
    auth.LeaderboardServer = web.Url("/board/");
    // The server keeps its requests across both passes, and entering the lobby may add some, so
    // only the growth from here on counts.
    size_t before = web.received().size();
    ASSERT_TRUE(Click(w, "ShowPlayersButton"));
    EXPECT_TRUE(IsShown(w, "PlayersPanel"));
    // The guest pass needs this wait too: without it a request still on its way would go unnoticed
    // and the unchanged count would prove nothing.
    ASSERT_TRUE(testhttp::StepUntilIdle(w));
    auto posts = web.received();
    if (guest) {
      EXPECT_EQ(posts.size(), before);
    } else {
      ASSERT_EQ(posts.size(), before + 1);
      EXPECT_EQ(posts.back().Field("id"), "Kills");
    }
  }
  // The games close their connections before the server stops, so it need not wait them out.
  worlds.clear();
}

TEST_F(LobbyButtons, ChangingRegionDisconnectsAndARegionButtonOpensTheLobbyThereUnderItsLabel) {
  auto& w = InLobby("ann");
  // Each pass starts from the region the pass before it joined. RegionAsia and RegionRU again
  // share the label "Asia" and differ only in the region code.
  const std::tuple<const char*, const char*, const char*> regions[] = {
      {"RegionAsia", "asia", "Asia"}, {"RegionRU", "ru", "Asia"}, {"RegionUS", "us", "USA"}, {"RegionEU", "eu", "Europe"}};
  for (const auto& [button, region, label] : regions) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Click(w, "ShowChangeRegionButton"));
    EXPECT_TRUE(IsShown(w, "ChangeRegionPanel"));
    // The panel opens at once but the disconnect takes some frames. The scene stays "Main"
    // throughout, so the region buttons remain there to be pressed.
    ASSERT_TRUE(StepUntil([&] { return !C(w).IsConnected(); }));
    EXPECT_EQ(Scene(w), "Main");
    ASSERT_TRUE(Click(w, button));
    ASSERT_TRUE(StepUntil([&] { return C(w).InLobby(); }));
    EXPECT_EQ(C(w).Region(), region);
    EXPECT_EQ(Shown(w, "LobbyInfo"), std::string("> Lobby -> ") + label);
  }
}

TEST_F(LobbyButtons, CreatingAMatchPlaysItsMapAndLeavingItReturnsToTheLobbyWhileTheOthersPlayOn) {
  auto& ann = InLobby("ann");
  auto& bob = InLobby("bob");
  ASSERT_TRUE(Click(ann, "ShowCreateButton"));
  ASSERT_TRUE(Click(ann, "CreateRoomButton"));
  ASSERT_TRUE(StepUntil([&] { return Scene(ann) == "Outpost" && C(ann).InRoom(); }));
  // The test gives the room no name of its own, so bob takes it from the room ann is in.
  ASSERT_TRUE(C(bob).JoinRoom(C(ann).CurrentRoom()->info.name));
  ASSERT_TRUE(StepUntil([&] { return Scene(bob) == "Outpost"; }));
  Step(30);
  // Both players must be counted first; otherwise the later wait for a count of 1 could succeed
  // without bob ever having left.
  ASSERT_EQ(C(ann).CurrentRoom()->ActiveCount(), 2);

  ASSERT_TRUE(Click(bob, "Leave Match"));
  ASSERT_TRUE(StepUntil([&] { return Scene(bob) == "Main" && C(bob).InLobby(); }));
  EXPECT_FALSE(C(bob).InRoom());
  // Ann's copy of the room drops from 2 to 1 only once news of the departure reaches her client,
  // hence the wait.
  ASSERT_TRUE(StepUntil([&] { return C(ann).CurrentRoom()->ActiveCount() == 1; }));
  EXPECT_EQ(Scene(ann), "Outpost");
}

TEST_F(LobbyButtons, LoggingOutDisconnectsDropsTheAccountAndOpensTheLoginSceneKeepingTheCounters) {
  auto& w = InLobby("ann@x.org");
  Local(w, Authentication::instance)->MyAccount->kills(12);
  // Holds a reference to the present account client so that its end can be seen after the scene
  // change; the instance itself will by then point to the new one.
  platform::Ref<Authentication> account = Authentication::instance.get();
  ASSERT_TRUE(Click(w, "LogOutButton"));
  ASSERT_TRUE(StepUntil([&] { return Scene(w) == "LOGIN"; }));
  Step();
  EXPECT_FALSE(C(w).IsConnected());
  EXPECT_FALSE(account) << "the account client went with its object";
  ASSERT_TRUE(Local(w, Authentication::instance).get()) << "the login scene brings a new one";
  EXPECT_EQ(m_PrefsHandler::GetInt("Kills", m_PrefsHandler::kNoDefault), 12) << "logging out clears nothing";
}

}  // namespace
}  // namespace game::testing
