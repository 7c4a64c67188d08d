// The login scene as a player meets it: the login panel over a welcome window
// that greets a guest, the switch to registration, the remembered name, and
// a logged-in player who never sees the panel again.

#include <gtest/gtest.h>

#include <algorithm>

#include "account/Authentication.h"
#include "account/LoginInterface.h"
#include "account/WelcomeWindowBehaviour.h"
#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "platform/http/local_server.h"
#include "platform/test_world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;
using platform::Color;
using testhttp::Reply;

// Compared character for character with what the panel shows, so the double space after "Gun" and
// the missing capitals belong to the expected text. Both the Back button and SetScreen(2) have to
// bring it up.
const char* kGreeting =
    "Please Login To Gain Rank And Unlock Gun  or Create an Account Using Only User And Password, No Need To Write "
    "Your Email - You Are Safe Here :)) , Play As Guest is not recomendable because not be able to play with Powerful "
    "Guns !!";

// Each test gets its own server and world, while auth and login stay null until Open has loaded
// the scene. Stored values a test needs at start-up therefore go in before Open, and Me can be
// used only after it.
class LoginScene : public ::testing::Test {
 protected:
  // Loads "LOGIN" with the account client pointed at the local server; nothing has started yet.
  void Open() {
    ASSERT_TRUE(world.Load("scenes/LOGIN"));
    auth = &world.Find<game::Authentication>();
    // The client's addresses are replaced before the first frame is stepped, because scripts may
    // send requests as soon as they start. The two paths must match those given to server.Answer
    // further down.
    auth->NameServer = server.Url("/quillon/");
    auth->LeaderboardServer = server.Url("/database/brackenfall/");
    login = &world.Find<game::LoginInterface>();
    world.StepFrames(2);
  }
  game::Account& Me() { return *auth->MyAccount; }
  std::string Shown(const char* object) { return ui().ShownText(object); }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }

  testhttp::LocalServer server;
  platform::TestWorld world;
  game::Authentication* auth = nullptr;
  game::LoginInterface* login = nullptr;
};

TEST_F(LoginScene, AFreshStartGreetsAGuestUnderTheLoginPanelAndListsThisDevicesCounters) {
  const std::pair<const char*, int> counters[] = {
      {"Level", 4},    {"Kills", 12},  {"Deaths", 3},     {"GamesPlayed", 7}, {"GameLost", 2},     {"GameWin", 5},
      {"BotKills", 9}, {"SpWin", 2},   {"SpLose", 1},     {"SpBotKills", 6},  {"GamesPlayedsP", 4},
  };
  // The counters are stored before the scene opens because the welcome window reads them while it
  // greets the guest. The values differ mostly from line to line, so a label wired to the wrong
  // counter shows up as a wrong number.
  for (const auto& [key, value] : counters) m_PrefsHandler::SetInt(key, value);
  m_PrefsHandler::SetFloat("Experience", 150);
  // A guest played here before.
  m_PrefsHandler::SetInt("GuestLastTime", 1);
  Open();

  ASSERT_TRUE(auth->MyAccount);
  EXPECT_TRUE(Me().IsGuest);
  EXPECT_TRUE(server.received().empty()) << "a guest's ranking position is not asked for";
  EXPECT_EQ(Shown("WelcomeText"), "Welcome back, " + Me().username + "!");
  EXPECT_EQ(Shown("WelcomeLevel"), "4");
  auto& bar = *world.Find("WelcomeBar")->GetComponent<platform::ui::Slider>();
  // At level 4 the bar runs to 400, and the stored experience of 150 is its value as it stands,
  // not a fraction of the whole.
  EXPECT_FLOAT_EQ(bar.maxValue, 400);
  EXPECT_FLOAT_EQ(bar.value(), 150);
  EXPECT_EQ(world.Find("WelcomeRank")->GetComponent<platform::ui::Image>()->sprite.texture,
            game::GameResources::instance->GetRankSpriteByLevel(4));

  // No separate counter was stored for "Welcome spDeath": the 1 it expects is the same number as
  // SpLose, which also feeds "Level Failed".
  const std::pair<const char*, const char*> lines[] = {
      {"Welcome experiance", "Rank: 4"},     {"Welcome gameLost", "GameS Lost: 2"},
      {"Welcome gameWin", "GameS Win: 5"},   {"Welcome botKills", "Bot Kills: 9"},
      {"Welcome gamesPlayed", "Games played: 7"}, {"Welcome kills", "Kills: 12"},
      {"Welcome deaths", "Deaths: 3"},       {"Welcome spPlayed", "Games Played: 4"},
      {"Welcome spWin", "Level Completed: 2"}, {"Welcome spLose", "Level Failed: 1"},
      {"Welcome spBotKills", "Bot Kills: 6"}, {"Welcome spDeath", "Your Death: 1"},
  };
  for (const auto& [object, text] : lines) EXPECT_EQ(Shown(object), text) << object;

  EXPECT_TRUE(ui().IsShown("LoginPanel"));
  EXPECT_TRUE(ui().IsShown("Username"));
  EXPECT_FALSE(ui().IsShown("Register"));
  const auto canvases = ui().CanvasesOnScreen();
  EXPECT_GT(std::find(canvases.begin(), canvases.end(), "LoginPanel"),
            std::find(canvases.begin(), canvases.end(), "UserInfoAndRegionSelect"))
      << "the login panel is drawn over the welcome window";

  // Only the account in memory changes here, with no new greeting, which separates the line
  // refreshed per frame from those written once.
  Me().level(5);
  world.StepFrames(1);
  EXPECT_EQ(Shown("Welcome experiance"), "Rank: 5") << "the rank line follows the level every frame";
  EXPECT_EQ(Shown("Welcome kills"), "Kills: 12") << "the statistics wait for the next greeting";
}

TEST_F(LoginScene, TheRegisterAndBackButtonsSwitchTheSubPanelsAndTheirTexts) {
  Open();
  // Red is set by hand so that the two directions can be told apart: going to registration changes
  // the text alone, while going back also resets the colour to white.
  login->Feedback->color = Color::Red();
  ASSERT_TRUE(ui().Press("ShowRegisterButton"));
  EXPECT_EQ(Shown("LoginFeedback"), "Fill all the fields to create your account");
  EXPECT_EQ(login->Feedback->color, Color::Red()) << "the colour stays";
  EXPECT_TRUE(ui().IsShown("RegisterPasswordConfirm"));
  EXPECT_FALSE(ui().IsShown("Username"));

  ASSERT_TRUE(ui().Press("BackToLoginButton"));
  EXPECT_EQ(Shown("LoginFeedback"), kGreeting);
  EXPECT_EQ(login->Feedback->color, Color::White());
  EXPECT_TRUE(ui().IsShown("Username"));
  EXPECT_FALSE(ui().IsShown("Register"));

  // Called directly, screen 2 gives the same result as the Back button, and -1 hides both
  // sub-panels at once.
  login->SetScreen(2);
  EXPECT_EQ(login->Feedback->text, kGreeting);
  EXPECT_TRUE(login->Main->activeSelf());
  EXPECT_FALSE(login->Register->activeSelf());
  login->SetScreen(-1);
  EXPECT_FALSE(login->Main->activeSelf());
  EXPECT_FALSE(login->Register->activeSelf());
}

TEST_F(LoginScene, TheLastNameThatLoggedInIsFilledInButNeverThePassword) {
  m_PrefsHandler::SetString("username", "bob@x.io");
  m_PrefsHandler::SetString("password", "2ac2aa29a81a83c2ef5261b4c41a1278");
  Open();
  EXPECT_EQ(login->Username->text(), "bob@x.io");
  EXPECT_EQ(login->Password->text(), "");
}

TEST_F(LoginScene, ALoggedInPlayerNeverSeesThePanelAgainNorLosesTheAccountToANewGreeting) {
  Open();
  // The fields after the token are name, level 6, experience 20 and then the counters, so kills is
  // 1. That value is what the wait on "Kills: 1" below looks for.
  server.Answer("/quillon/login.php", Reply{"success;tok-1;bob@x.io;6;20;1;1;1;1;1;1;1;1"});
  server.Answer("/database/brackenfall/leaderboard.php", Reply{""});
  server.Answer("/quillon/getposition.php", Reply{"42"});
  ASSERT_TRUE(ui().Type("Username", "bob@x.io"));
  auth->Login(login->Username->text(), "hunter2");
  // The panel hides itself when the login has gone through, so its own inactive state serves as
  // the signal to wait for.
  ASSERT_TRUE(testhttp::StepUntil(world, [&] { return !login->gameObject().activeSelf(); }));
  EXPECT_FALSE(Me().IsGuest);

  login->gameObject().SetActive(true);
  EXPECT_FALSE(login->gameObject().activeSelf()) << "shown again, the panel hides itself at once";

  // A welcome window that starts now greets the player, not a new guest.
  ASSERT_TRUE(world.Load("tests/account/welcome"));
  // The auth pointer taken in Open is still used after this second load, so the account client has
  // to outlive a scene change. Waiting for the kills line also covers the ranking request: the
  // position arrives before the statistics are written, so 42 can be checked straight afterwards.
  ASSERT_TRUE(testhttp::StepUntil(world, [&] { return Shown("Welcome kills") == "Kills: 1"; }));
  EXPECT_FALSE(Me().IsGuest);
  EXPECT_EQ(Shown("WelcomeText"), "Welcome back, bob@x.io!");
  EXPECT_EQ(Me().PositionInRanking, 42) << "a logged-in player's position is fetched before the statistics";
}

}  // namespace
