/*
 * Takes a freshly installed game through consent and title to the login panel, submits a name and
 * password, and checks what the player sees. The account client is pointed at its servers before
 * anything is typed, because the login sends its requests there. One test gets canned replies from
 * a local HTTP server and follows the account into the lobby; the other uses an address where
 * nothing listens and carries on as a guest.
 */
#include <chrono>

#include "account/Authentication.h"
#include "journeys/journey.h"
#include "platform/http/local_server.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

using testhttp::Reply;

class AccountLogin : public Journey {
 protected:
  // The games close their connections before the server stops, which would otherwise wait them out.
  ~AccountLogin() override { worlds.clear(); }

  // A fresh install taken through the consent to the login panel, its account client sent to `accountServer`.
  platform::TestWorld& AtLogin(const std::string& accountServer) {
    auto& w = Launch();
    EXPECT_TRUE(StepUntilScene(w, "Consent"));
    EXPECT_TRUE(Click(w, "I Agree"));
    EXPECT_TRUE(TitleToLogin(w));
    // Authentication::instance is reached through the current world, so this game must be made
    // current before its addresses are changed.
    w.MakeCurrent();
    Authentication::instance->NameServer = accountServer;
    // The ranking address is the fixture's own server in both tests, whatever account server was
    // passed in.
    Authentication::instance->LeaderboardServer = server.Url("/database/brackenfall/");
    return w;
  }
  void TypeLogin(platform::TestWorld& w, const std::string& name, const std::string& password) {
    w.MakeCurrent();
    auto& ui = w.system<platform::ui::UiSystem>();
    EXPECT_TRUE(ui.Type("Username", name));
    EXPECT_TRUE(ui.Type("Password", password));
    EXPECT_TRUE(Click(w, "Log in"));
  }

  // Replies come in real time, however fast the frames are stepped.
  bool StepUntilShownOnline(platform::TestWorld& w, const std::string& text) {
    // The limit is five seconds of wall clock, not a number of frames, and the text is looked for
    // once more after the loop, so one that appears in the last step still counts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Shows(w, text) && std::chrono::steady_clock::now() < until) Step();
    return Shows(w, text);
  }

  // Destroyed before the base class's worlds, which is why the destructor body has to clear those
  // first.
  testhttp::LocalServer server;
};

// status;token;username;level;experience;kills;deaths;gamesPlayed;gamesWon;zombieKills;spbotKills;spWin;spLose
TEST_F(AccountLogin, ARealLoginGreetsTheAccountAndTheLobbyShowsItsNameLevelAndRankingPosition) {
  // Read in the order above, this is level 5, experience 120 and 30 kills, the values looked for
  // on screen below.
  server.Answer("/quillon/login.php", Reply{"success;tok-9;bob@x.io;5;120;30;4;10;6;2;1;1;1"});
  server.Answer("/quillon/getposition.php", Reply{"42"});
  server.Answer("/database/brackenfall/leaderboard.php", Reply{"bob@x.io;30;4;5;10;6;4;2 "});
  auto& game = AtLogin(server.Url("/quillon/"));
  TypeLogin(game, "bob@x.io", "hunter2");

  ASSERT_TRUE(StepUntilShownOnline(game, "Welcome, bob@x.io!")) << Describe(Texts(game)) << Errors(game);
  EXPECT_TRUE(StepUntilShownOnline(game, "Kills: 30")) << "the statistics follow the ranking fetch: " << Describe(Texts(game));
  EXPECT_FALSE(Authentication::ActiveAccount()->IsGuest);
  EXPECT_EQ(Authentication::ActiveAccount()->PositionInRanking, 42);
  EXPECT_FALSE(Shows(game, "Log in")) << "the login panel is gone";
  Step(1);
  EXPECT_TRUE(Shows(game, "XP: 120")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Level: 5")) << Describe(Texts(game));

  ASSERT_TRUE(Click(game, "Europe"));
  ASSERT_TRUE(StepUntilScene(game, "Main")) << Popup(game) << Errors(game);
  Step(2);
  for (const char* shown : {"bob", "5", "Rank: #42", "Kills: 30", "Reward XP: 0"})
    EXPECT_TRUE(Shows(game, shown)) << shown << " in " << Describe(Texts(game));
  // The first request received is the login. The typed password has 7 characters, so a field of 32
  // shows it was not sent as typed.
  EXPECT_EQ(server.received().front().Field("password").size(), 32u) << "only the digest leaves the device";
}

TEST_F(AccountLogin, WithTheServerDownTheLoginSaysSoPlainlyAndTheGuestPlaysOn) {
  std::string gone;
  {
    // Opened only to obtain a real local address; it closes at the end of the block, before the
    // game starts.
    testhttp::LocalServer closed;
    gone = closed.Url("/quillon/");
  }
  auto& game = AtLogin(gone);
  TypeLogin(game, "bob@x.io", "hunter2");
  ASSERT_TRUE(StepUntilShownOnline(game,
                                   "The account server cannot be reached right now.\nCheck your connection and try again, "
                                   "or play as a guest."))
      << Describe(Texts(game));
  EXPECT_TRUE(game.log().Contains("Login failed: ")) << "the client's own words go to the log";

  ASSERT_TRUE(Click(game, "Play as guest"));
  ASSERT_TRUE(Click(game, "Europe"));
  ASSERT_TRUE(StepUntilScene(game, "Main")) << Popup(game) << Errors(game);
  Step(2);
  EXPECT_TRUE(Authentication::ActiveAccount()->IsGuest);
  EXPECT_TRUE(Shows(game, Authentication::ActiveAccount()->username)) << Describe(Texts(game));
}

}  // namespace
}  // namespace game::testing
