// The login scene's buttons pressed as a player presses them, against a local account server: log in,
// create an account, keep or reset this device's progress, recover a password, play as a guest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Authentication.h"
#include "account/Encryption.h"
#include "account/LoginInterface.h"
#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "platform/http/local_server.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;
using testhttp::Received;
using testhttp::Reply;

// status;token;username;level;experience;kills;deaths;gamesPlayed;gamesWon;zombieKills;spbotKills;spWin;spLose
const char* kBobReply = "success;tok-bob;bob@x.io;5;120.5;30;4;10;6;2;1;1;1";

// Presses the login scene's buttons and checks both what reaches the account server and what the
// account and stored counters hold afterwards. Open loads the scene, points the account client at
// the local server and registers the usual replies; it is called inside each test, so a test can
// store counters before the scene reads them. Settle runs until requests and their consequences
// are over, and PostsTo picks out the requests to one script.
class LoginButtons : public ::testing::Test {
 protected:
  // Stored preferences belong to the current world, and some tests write them before the scene is
  // loaded.
  void SetUp() override { world.MakeCurrent(); }
  // Loads the scene; its welcome window makes a guest from the counters stored by then.
  void Open() {
    ASSERT_TRUE(world.Load("scenes/LOGIN"));
    auth = &world.Find<game::Authentication>();
    auth->NameServer = server.Url("/quillon/");
    auth->LeaderboardServer = server.Url("/database/brackenfall/");
    login = &world.Find<game::LoginInterface>();
    // The replies are in place before the first frames run, so a request made at start-up or after
    // a login finds an answer.
    server.Answer("/database/brackenfall/leaderboard.php", Reply{""});
    server.Answer("/quillon/login.php", Reply{kBobReply});
    world.StepFrames(2);
  }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  // Steps until no request is in flight and what follows the last reply has run.
  void Settle() {
    size_t seen = 0;
    // Logging in can lead to further requests, so one idle moment is not enough. Another round
    // runs while something is pending or the last round brought in a new request.
    do {
      seen = server.received().size();
      ASSERT_TRUE(testhttp::StepUntilIdle(world));
      world.StepSeconds(1.5f);
    } while (platform::http::HttpClient::Of(world).pending() > 0 || server.received().size() != seen);
  }
  // Matches the end of the path, slash included, so "login.php" finds "/quillon/login.php" but not
  // a longer file name that merely ends the same way.
  std::vector<Received> PostsTo(const std::string& file) const {
    std::vector<Received> out;
    for (const auto& r : server.received())
      if (r.path.ends_with("/" + file)) out.push_back(r);
    return out;
  }
  std::string Popup() {
    auto& f = *game::Feedback::instance.get();
    return f.FeedbackObj->activeSelf() ? f.FeedbackText->text : "";
  }
  // The Keep and Reset panel, which the scene shows over the registration panel.
  void OpenKeepOrReset() {
    ASSERT_TRUE(ui().Press("ShowRegisterButton"));
    ASSERT_TRUE(ui().Type("RegisterUsername", "bob@x.io"));
    // The password goes into the confirmation field alone; the Keep test below finds its digest in
    // the login request.
    ASSERT_TRUE(ui().Type("RegisterPasswordConfirm", "hunter2"));
    // Switches the panel on directly, without a registration that would lead to it.
    login->m_keepOrReset->SetActive(true);
  }
  game::Account& Me() { return *auth->MyAccount; }

  testhttp::LocalServer server;
  platform::TestWorld world;
  game::Authentication* auth = nullptr;
  game::LoginInterface* login = nullptr;
};

TEST_F(LoginButtons, LogInSendsTheTypedNameWithThePasswordsDigest) {
  Open();
  ASSERT_TRUE(ui().Type("Username", "bob@x.io"));
  ASSERT_TRUE(ui().Type("Password", "hunter2"));
  ASSERT_TRUE(ui().Press("LoginButton"));
  Settle();
  auto posts = PostsTo("login.php");
  // Exactly one request: a press must not log in twice.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Field("username"), "bob@x.io");
  EXPECT_EQ(posts[0].Field("password"), game::Encryption::Encrypt("hunter2"));
  EXPECT_FALSE(Me().IsGuest);
  EXPECT_FALSE(ui().IsShown("LoginPanel")) << "a logged-in player leaves the login panel";
}

TEST_F(LoginButtons, CreateAccountSendsTheRegistrationFieldsAndThenLogsIn) {
  Open();
  // This reply makes the registration count as successful, and the login follows from it without
  // another press.
  server.Answer("/quillon/register.php", Reply{"Registered Successfully"});
  ASSERT_TRUE(ui().Press("ShowRegisterButton"));
  ASSERT_TRUE(ui().Type("RegisterUsername", "bob@x.io"));
  ASSERT_TRUE(ui().Type("RegisterPassword", "hunter2"));
  ASSERT_TRUE(ui().Type("RegisterPasswordConfirm", "hunter2"));
  ASSERT_TRUE(ui().Press("CreateAccountButton"));
  Settle();
  auto posts = PostsTo("register.php");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Field("username"), "bob@x.io");
  EXPECT_EQ(posts[0].Field("password"), game::Encryption::Encrypt("hunter2"));
  EXPECT_EQ(PostsTo("login.php").size(), 1u);
  EXPECT_EQ(Me().username, "bob@x.io");
}

TEST_F(LoginButtons, KeepCarriesThisDevicesProgressIntoTheAccount) {
  // Stored before Open, because the scene makes its guest from the counters it finds then.
  m_PrefsHandler::SetInt("Kills", 50);
  Open();
  OpenKeepOrReset();
  ASSERT_TRUE(ui().Press("KeepButton"));
  Settle();
  EXPECT_EQ(m_PrefsHandler::GetString("username", ""), "bob@x.io");
  EXPECT_EQ(PostsTo("login.php").at(0).Field("password"), game::Encryption::Encrypt("hunter2"));
  // The server's reply carries 30 kills and this device has 50; Keep leaves the larger, 50.
  EXPECT_EQ(Me().kills(), 50) << "the device's larger count stays";
}

TEST_F(LoginButtons, ResetDropsThisDevicesProgressForTheServers) {
  m_PrefsHandler::SetInt("Kills", 50);
  Open();
  OpenKeepOrReset();
  ASSERT_TRUE(ui().Press("ResetButton"));
  Settle();
  EXPECT_EQ(PostsTo("login.php").size(), 1u);
  // The same 50 and 30 as in the Keep test, but Reset takes the server's 30 although it is
  // smaller. The stored counter is checked too, since the old 50 could otherwise survive there.
  EXPECT_EQ(Me().kills(), 30);
  EXPECT_EQ(m_PrefsHandler::GetInt("Kills", m_PrefsHandler::kNoDefault), 30);
}

TEST_F(LoginButtons, RecoverAsksForANewPasswordForTheTypedAddress) {
  Open();
  server.Answer("/database/brackenfall/recover.php", Reply{"sent"});
  ASSERT_TRUE(ui().Type("RecoverField", "bob@x.io"));
  ASSERT_TRUE(ui().Press("RecoverButton"));
  // Waits only for the reply and two frames, so the popup is read soon after it appears.
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(2);
  EXPECT_EQ(Popup(), "We have sent you a recovery email please check your inbox/spam folders.");
  auto posts = PostsTo("recover.php");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Field("email"), "bob@x.io");
}

TEST_F(LoginButtons, PlayAsGuestOpensTheWelcomeWindowForANewGuest) {
  Open();
  // Written after Open, so the guest made at start-up does not have it; level 3 shows that the
  // button builds a new guest from the present counters.
  m_PrefsHandler::SetInt("Level", 3);
  ASSERT_TRUE(ui().Press("GuestButton"));
  world.StepFrames(1);
  EXPECT_TRUE(Me().IsGuest);
  EXPECT_EQ(Me().level(), 3) << "the guest plays with this device's counters";
  EXPECT_FALSE(ui().IsShown("LoginPanel"));
  EXPECT_EQ(ui().ShownText("WelcomeText"), "Welcome, " + Me().username + "!") << "nothing played here before";
  EXPECT_EQ(ui().ShownText("WelcomeLevel"), "3");
  // A guest is offered the online regions as well as single player.
  for (const char* region : {"RegionUS", "RegionEU", "RegionAS", "RegionRU", "SingleplayerButton"})
    EXPECT_TRUE(ui().IsShown(region)) << region;
  EXPECT_TRUE(server.received().empty()) << "nothing is asked of the account server for a guest";
}

}  // namespace
