#include "account/Authentication.h"
#include "journeys/journey.h"

namespace game::testing {
namespace {

using FreshInstall = Journey;

// From the splash to the lobby as a guest; a restart on the same device passes the consent and keeps the guest's
// counters (its name is drawn anew at every start: nothing stores it); a log-out leads back online.
TEST_F(FreshInstall, GuestReachesTheLobbyAndKeepsTheCountersAfterARestart) {
  auto& game = Launch();
  EXPECT_EQ(Scene(game), "Splash");
  ASSERT_TRUE(StepUntilScene(game, "Consent"));
  ASSERT_TRUE(Click(game, "I Agree"));
  ASSERT_TRUE(TitleToLogin(game));
  ASSERT_TRUE(Click(game, "Play as guest"));
  const Account* guest = Authentication::ActiveAccount();
  ASSERT_TRUE(guest && guest->IsGuest);
  const std::string name = guest->username;
  EXPECT_TRUE(Shows(game, "Welcome, " + name + "!")) << "a first launch: " << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Europe"));
  ASSERT_TRUE(StepUntilScene(game, "Main")) << Scene(game) << " " << Popup(game) << Errors(game);
  Step(2);
  EXPECT_TRUE(Shows(game, name)) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Kills: 0")) << Describe(Texts(game));
  // What a match would have raised.
  game.MakeCurrent();
  Authentication::ActiveAccount()->kills(3);
  Quit(game);

  auto& again = Launch();
  ASSERT_TRUE(TitleToLogin(again));
  EXPECT_TRUE(StepUntilShown(again, "Kills: 3")) << Describe(Texts(again));
  ASSERT_TRUE(Click(again, "Play as guest"));
  EXPECT_TRUE(Shows(again, "Welcome back, " + Authentication::ActiveAccount()->username + "!")) << Describe(Texts(again));
  ASSERT_TRUE(Click(again, "Europe"));
  ASSERT_TRUE(StepUntilScene(again, "Main")) << Scene(again) << " " << Popup(again) << Errors(again);
  Step(2);
  EXPECT_TRUE(Shows(again, "Kills: 3")) << Describe(Texts(again));
  EXPECT_TRUE(Shows(again, Authentication::ActiveAccount()->username)) << Describe(Texts(again));

  // Logging out loads the login scene again, and the player goes online from there once more.
  ASSERT_TRUE(Click(again, "Log out"));
  ASSERT_TRUE(StepUntilScene(again, "LOGIN"));
  ASSERT_TRUE(Click(again, "Play as guest"));
  ASSERT_TRUE(Click(again, "Europe"));
  EXPECT_TRUE(StepUntilScene(again, "Main")) << Scene(again) << " " << Popup(again) << Errors(again);
}

}  // namespace
}  // namespace game::testing
