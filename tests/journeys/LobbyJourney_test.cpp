/*
 * Plays the online lobby as guests do, pressing its buttons by their text and judging the outcome
 * by the texts shown, the scene reached and, in places, the game's own state. Each test takes its
 * players from GuestInLobby, one world for each, and a match exists only once a test has made it.
 * ASSERT guards the steps that later ones build on, while EXPECT lets a test go on and report
 * more.
 */
#include "core/GameResources.h"
#include "core/Settings.h"
#include "journeys/journey.h"
#include "platform/net/network.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

using LobbyJourney = Journey;

// The order matters: the guest must see the empty lists before the host makes the match that fills
// one of them.
TEST_F(LobbyJourney, QuickPlayTakesAPlayerIntoTheOpenMatchAndEmptyListsSayWhy) {
  auto& host = GuestInLobby("host");
  auto& guest = GuestInLobby("guest");
  EXPECT_TRUE(StepUntilShown(guest, "No open matches in this region right now. Create one, or press Quick Play to start one."))
      << Describe(Texts(guest));
  ASSERT_TRUE(Click(guest, "Players"));
  Step(2);
  EXPECT_TRUE(Shows(guest, "Guests have no ranking. Log in with an account to see the top players.")) << Describe(Texts(guest));

  ASSERT_TRUE(HostMatch(host, "Team Deathmatch"));
  ASSERT_TRUE(Click(guest, "Find Match"));
  // Waiting for the host's entry gives the check below its meaning, and Quick Play is pressed only
  // once the guest's list holds a match.
  ASSERT_TRUE(StepUntilShown(guest, "Map: Outpost"));
  EXPECT_FALSE(Shows(guest, "No open matches in this region right now. Create one, or press Quick Play to start one."));
  ASSERT_TRUE(Click(guest, "Quick Play"));
  ASSERT_TRUE(StepUntilScene(guest, "Outpost")) << Popup(guest) << Errors(guest);
  const auto* room = platform::net::Network::Of(guest).client().CurrentRoom();
  ASSERT_TRUE(room);
  // The scene alone would not tell the two cases apart: in a room of his own the guest would count
  // 1, with the host it is 2.
  EXPECT_EQ(room->info.playerCount, 2) << "the guest joined the host's match rather than making one";
}

// A map's tile in the create panel picks it at once, and the match is made on it.
TEST_F(LobbyJourney, AMapTilePicksTheMapOfTheNewMatch) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Create Match"));
  ASSERT_TRUE(Shows(game, "Map: Outpost")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Crossroads"));
  EXPECT_TRUE(Shows(game, "Map: Crossroads")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Foundry"));
  EXPECT_TRUE(Shows(game, "Map: Foundry"));
  ASSERT_TRUE(Click(game, "Team Deathmatch"));
  ASSERT_TRUE(Click(game, "Create"));
  EXPECT_TRUE(StepUntilScene(game, "Foundry")) << Popup(game) << Errors(game);
}

TEST_F(LobbyJourney, TheSettingsChooseTheKeyLayoutAutorunAndAutofire) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Settings"));
  game.MakeCurrent();
  // The starting values are remembered rather than assumed, so the checks below hold whichever way
  // the switches stood: one click must flip each.
  const bool autofire = GameResources::instance->autofire();
  const bool autorun = GameResources::instance->autorun();
  ASSERT_TRUE(Click(game, "ZQSD"));
  ASSERT_TRUE(Click(game, "Autofire"));
  ASSERT_TRUE(Click(game, "Autorun"));
  game.MakeCurrent();
  EXPECT_EQ(Settings::CurrentStyle(), KeyboardStyle::zqsd);
  EXPECT_NE(GameResources::instance->autofire(), autofire);
  EXPECT_NE(GameResources::instance->autorun(), autorun);
  // Picking the other layout too shows that the buttons change it, as either check alone could
  // pass on the starting layout.
  ASSERT_TRUE(Click(game, "WASD"));
  game.MakeCurrent();
  EXPECT_EQ(Settings::CurrentStyle(), KeyboardStyle::wasd);
}

TEST_F(LobbyJourney, TheLobbyLeadsToTheOfflineGameAndTheCampaignWithoutLoggingOut) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Play offline"));
  EXPECT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << Popup(game) << Errors(game);

  // A second guest is needed because the first has already left the lobby for the offline menu.
  auto& other = GuestInLobby("second");
  ASSERT_TRUE(Click(other, "Campaign"));
  EXPECT_TRUE(StepUntilScene(other, "CampaignMenu")) << Scene(other) << Popup(other) << Errors(other);
  EXPECT_TRUE(Shows(other, "Mission 1")) << Describe(Texts(other));
}

// A slow press on a match, held while the list refreshes, still joins it.
TEST_F(LobbyJourney, AMatchPressedSlowlyIsJoinedThoughTheListRefreshesMeanwhile) {
  auto& host = GuestInLobby("host");
  auto& guest = GuestInLobby("guest");
  ASSERT_TRUE(HostMatch(host, "Team Deathmatch"));
  ASSERT_TRUE(Click(guest, "Find Match"));
  ASSERT_TRUE(StepUntilShown(guest, "Map: Outpost"));
  guest.MakeCurrent();
  for (const auto& item : guest.system<platform::ui::UiSystem>().Frame())
    if (item.shownText == "Map: Outpost") guest.input().SetMousePosition(item.rect.center());
  Step(3);
  // Press and release are set apart by hand so that the refresh falls between them.
  guest.input().SetMouseButton(0, true);
  StepSeconds(2);  // longer than the list's refresh
  guest.input().SetMouseButton(0, false);
  EXPECT_TRUE(StepUntilScene(guest, "Outpost")) << Popup(guest) << Errors(guest);
}

}  // namespace
}  // namespace game::testing
