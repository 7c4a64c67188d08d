// Logging in and registering against a local account server, as the login
// screen drives it, with the carry-over of this device's progress.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "account/Encryption.h"
#include "account/account_fixture.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"

namespace {

using accounttest::AccountClient;
using game::Encryption;
using game::m_PrefsHandler;
using platform::Color;
using testhttp::Received;
using testhttp::Reply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const Color kCyan{0, 1, 1, 1};
// Shown for HTTP errors such as 500, 502 and 503, and also when the former account's progress push
// is answered without a success.
const std::string kUnreachable =
    "The account server cannot be reached right now.\nCheck your connection and try again, or play as a guest.";

// status;token;username;level;experience;kills;deaths;gamesPlayed;gamesWon;zombieKills;spbotKills;spWin;spLose
const std::string kBobReply = "success;tok-bob-7f3a;bob@x.io;5;120.5;30;4;10;6;2;1;1;1";

// Adds a login endpoint that answers by username, which the tests need because one Login call can
// post twice: once for the new account and once for the account this device held before.
class Login : public AccountClient {
 protected:
  // The handler looks the name up when a request arrives, so later calls add names or replace a
  // reply without disturbing the others. A name that was not registered here is answered
  // "incorrect", which some tests use on purpose to make the former account fail.
  void AnswerLogin(const std::string& username, const std::string& reply) {
    replies_[username] = reply;
    server.Answer(accounttest::kAccountPath + "login.php", [this](const Received& r) {
      auto it = replies_.find(r.Field("username"));
      return Reply{it == replies_.end() ? "incorrect" : it->second};
    });
  }
  void SetStored(const std::string& key, int value) { m_PrefsHandler::SetInt(key, value); }

 private:
  std::map<std::string, std::string> replies_;
};

TEST_F(Login, RefusalsAndFailedRepliesEndInARedLineAndLeaveTheGuestInPlace) {
  struct Case {
    std::string username, password;
    Reply reply;
    std::string feedback;
    bool posts;
  };
  // The first two cases stop before anything is posted, even though the server would answer
  // success. "Password incorrect; success" shows that a success further along in the reply does
  // not count, and the last case breaks off after an experience that is not a number.
  const Case cases[] = {
      {"", "pw", {"success"}, "Invalid Username.", false},
      {"bob@x.io", "", {"success"}, "Invalid Password", false},
      {"bob@x.io", "pw", {"Password incorrect; success"}, "Incorrect Credentials", true},
      {"bob@x.io", "pw", {"<html>maintenance</html>"}, "Error:\nUnexpected reply from the server.", true},
      {"bob@x.io", "pw", {"oops", 503}, kUnreachable, true},
      // A success that cannot be read is no login.
      {"bob@x.io", "pw", {"success;tok-secret-1;bob@x.io;5;lots"}, "Error:\nUnexpected reply from the server.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.text);
    server.Answer(accounttest::kAccountPath + "login.php", c.reply);
    // The server keeps its list of requests across the loop, so only the growth since this point
    // tells whether this case posted.
    const size_t before = server.received().size();
    auth->Login(c.username, c.password);
    Settle();
    EXPECT_EQ(Feedback(), c.feedback);
    EXPECT_EQ(FeedbackColour(), Color::Red());
    EXPECT_EQ(server.received().size() - before, c.posts ? 1u : 0u);
    EXPECT_TRUE(Me().IsGuest);
    EXPECT_FALSE(Stored("username"));
    EXPECT_TRUE(login->gameObject().activeSelf());
  }
  ExpectLogHides({"tok-secret-1", "pw"});
  EXPECT_TRUE(world.log().Contains("Login failed: HTTP error 503"));
  // The log shows a line break as a backslash and an n, and puts <hidden> where the token stood,
  // while the rest of the reply stays readable for diagnosis.
  EXPECT_TRUE(world.log().Contains("Unreadable login reply:\\nsuccess;<hidden>;bob@x.io;5;lots"));
}

TEST_F(Login, AMalformedSuccessLeavesTheStoredCountersAsTheyWere) {
  SetStored("Level", 3);
  SetStored("Kills", 40);
  // Level 9, experience 10 and kills 50 can all be read, and the "x" in the place of deaths spoils
  // the reply. None of the readable values may be stored, so the whole reply has to be parsed
  // before the first write.
  AnswerLogin("bob@x.io", "success;tok;bob@x.io;9;10;50;x");
  auth->Login("bob@x.io", "pw");
  Settle();
  EXPECT_EQ(StoredInt("Level"), 3);
  EXPECT_EQ(StoredInt("Kills"), 40);
  EXPECT_FALSE(Stored("Experience"));
  // SetUp made its guest before level 3 was stored, so the account in memory still has level 1 and
  // the refused reply must not move it.
  EXPECT_EQ(Me().level(), 1);
  EXPECT_EQ(StoredInt("GuestLastTime"), 1);
}

TEST_F(Login, AGuestLogsInKeepingTheLargerCountersAndStoresOnlyTheDigest) {
  SetStored("Kills", 45);
  m_PrefsHandler::SetString("CustomName", "Rambo");
  // Makes a new guest from the values just stored; the one from SetUp was created before they
  // existed.
  game::AccountUtility::GenerateGuest();
  AnswerLogin("bob@x.io", kBobReply);
  // Entries are separated by spaces and their fields by semicolons, so this reply holds two
  // players, and the trailing space must not produce a third.
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{"ann;9;1;20;30;20;10;5 bob@x.io;30;4;5;10;6;4;2 "});

  auth->Login("bob@x.io", "hunter2");
  // One frame is enough to show the waiting text but leaves the reply unhandled; settling first
  // would already have hidden the panel.
  world.StepFrames(1);
  EXPECT_EQ(Feedback(), "Authenticating...");
  EXPECT_EQ(FeedbackColour(), Color::White());
  Settle();

  EXPECT_THAT(Posted(), ElementsAre("login.php", "leaderboard.php"));
  EXPECT_EQ(PostsTo("login.php")[0].fields,
            (std::vector<std::pair<std::string, std::string>>{{"username", "bob@x.io"},
                                                              {"password", Encryption::Encrypt("hunter2")}}));
  EXPECT_EQ(PostsTo("leaderboard.php")[0].Field("id"), "Played");
  EXPECT_FALSE(Me().IsGuest);
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(Me().token, "tok-bob-7f3a");
  EXPECT_EQ(Me().level(), 5);
  // The merge takes the larger number per counter: kills is 45 here against 30 from the server, so
  // 45 stays, while deaths has nothing stored and becomes the server's 4.
  EXPECT_EQ(Me().kills(), 45) << "this device's larger count stays";
  EXPECT_EQ(Me().deaths(), 4);
  EXPECT_EQ(StoredString("username"), "bob@x.io");
  EXPECT_EQ(StoredString("password"), "2ac2aa29a81a83c2ef5261b4c41a1278");
  EXPECT_EQ(StoredInt("GuestLastTime"), 0);
  EXPECT_FALSE(Stored("CustomName")) << "a guest handing over clears the custom name";
  EXPECT_FALSE(login->gameObject().activeSelf());
  EXPECT_FALSE(emailPopup->gameObject().activeSelf());
  ASSERT_EQ(auth->Leaderboard.size(), 2u);
  EXPECT_EQ(auth->Leaderboard[1].username, "bob@x.io");
  ExpectLogHides({"hunter2", "tok-bob-7f3a", Encryption::Encrypt("hunter2")});

  // The same account again asks nothing of its former self.
  auth->Login("bob@x.io", "hunter2");
  Settle();
  // The stored name now equals the one logging in, so the second round adds one login and one
  // leaderboard request, with no extra login for a former account and no push.
  EXPECT_THAT(Posted(), ElementsAre("login.php", "leaderboard.php", "login.php", "leaderboard.php"));
}

TEST_F(Login, ALoginGoesOnAcrossASceneLoadThatTakesTheLoginPanelAway) {
  AnswerLogin("bob@x.io", kBobReply);
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});
  // Holding the reply keeps the request in flight while the scene changes. The wait below makes
  // sure the server has received it before the panel is taken away.
  server.Hold(accounttest::kAccountPath + "login.php");
  auth->Login("bob@x.io", "hunter2");
  ASSERT_TRUE(testhttp::StepUntil(world, [&] { return !server.received().empty(); }));
  ASSERT_TRUE(world.scenes().LoadFile("tests/ui/Menu"));
  world.StepFrames(1);
  // With the panel gone there is nothing to write feedback to or to hide, so the rest of the login
  // has to cope with an empty instance.
  EXPECT_FALSE(game::LoginInterface::instance.get());
  server.Release();
  Settle();
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_THAT(Posted(), ElementsAre("login.php", "leaderboard.php"));
}

TEST_F(Login, ANameThatIsNoEmailAddressOpensTheEmailPopup) {
  // The name in this reply has no "@", which opens the popup in place of the usual ending; the
  // leaderboard is then not requested either.
  AnswerLogin("bob", "success;tok;bob;1;0;0;0;0;0;0;0;0;0");
  auth->Login("bob", "pw");
  Settle();
  EXPECT_FALSE(login->gameObject().activeSelf());
  EXPECT_TRUE(emailPopup->gameObject().activeSelf());
  EXPECT_THAT(Posted(), ElementsAre("login.php"));
}

TEST_F(Login, AnotherAccountFirstCarriesThisDevicesProgressToTheFormerOne) {
  m_PrefsHandler::SetString("username", "Bob@x.io");
  m_PrefsHandler::SetString("password", Encryption::Encrypt("old"));
  m_PrefsHandler::SetString("CustomName", "Rambo");
  SetStored("Level", 3);
  m_PrefsHandler::SetFloat("Experience", 500.25f);
  SetStored("Kills", 12);
  SetStored("Deaths", 2);
  SetStored("GamesPlayed", 20);
  SetStored("GamesWon", 15);
  SetStored("ZombieKills", 8);
  // The guest has to be made after the counters are stored, since it is this device's progress,
  // together with the former account's, that gets pushed.
  game::AccountUtility::GenerateGuest();
  // Letter case makes it another account.
  AnswerLogin("Bob@x.io", "success;tok-former-99;Bob@x.io;7;100;5;9;25;10;8;0;0;0");
  AnswerLogin("bob@x.io", kBobReply);
  server.Answer(accounttest::kAccountPath + "push.php", Reply{"success: pushed for tok-former-99"});
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});

  auth->Login("bob@x.io", "hunter2");
  Settle();

  // The order matters: the new account is checked first, then the former one logs in to obtain a
  // token, its progress is pushed with that token, and only then is the new account taken on and
  // the leaderboard fetched.
  EXPECT_THAT(Posted(), ElementsAre("login.php", "login.php", "push.php", "leaderboard.php"));
  EXPECT_EQ(PostsTo("login.php")[1].Field("username"), "Bob@x.io");
  EXPECT_EQ(PostsTo("login.php")[1].Field("password"), Encryption::Encrypt("old"));
  // Each number is the larger of device and former account: level max(3, 7) = 7, experience
  // max(500.25, 100) = 500.25, kills max(12, 5) = 12, deaths max(2, 9) = 9, played max(20, 25) =
  // 25, won max(15, 10) = 15. Neither side supplies a lost count in this test, and the 10 that is
  // sent equals 25 - 15.
  EXPECT_EQ(PostsTo("push.php")[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                               {"token", "tok-former-99"},
                                               {"level", "7"},
                                               {"exp", "500.25"},
                                               {"kills", "12"},
                                               {"deaths", "9"},
                                               {"gamesPlayed", "25"},
                                               {"gamesWon", "15"},
                                               {"gamesLost", "10"},
                                               {"zombieKills", "8"},
                                           }));
  // The server repeats the token in its answer, so hiding it in login replies alone would not keep
  // it out of the log.
  EXPECT_TRUE(world.log().Contains("Push Output:\\nsuccess: pushed for <hidden>"));
  ExpectLogHides({"tok-former-99", "tok-bob-7f3a"});
  // The device now holds the new account, merged from nothing stored.
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(Me().kills(), 30);
  EXPECT_EQ(StoredInt("Kills"), 30);
  EXPECT_EQ(StoredInt("Level"), 5);
  EXPECT_EQ(StoredString("username"), "bob@x.io");
  EXPECT_FALSE(Stored("CustomName"));
}

TEST_F(Login, AProgressPushThatGetsNoReplyKeepsTheDeviceWithTheFormerAccount) {
  m_PrefsHandler::SetString("username", "ann@x.io");
  // Left in the clear by an earlier build.
  m_PrefsHandler::SetString("password", "annpass");
  SetStored("Kills", 12);
  game::AccountUtility::GenerateGuest();
  AnswerLogin("ann@x.io", "success;tok-ann;ann@x.io;1;0;3;0;0;0;0;0;0;0");
  AnswerLogin("bob@x.io", kBobReply);
  server.Answer(accounttest::kAccountPath + "push.php", Reply{"down", 500});

  auth->Login("bob@x.io", "hunter2");
  Settle();

  // A stored password that is not yet a digest is encrypted before it is sent, so the former
  // account can still log in, and the digest then takes its place in the preferences.
  EXPECT_EQ(PostsTo("login.php")[1].Field("password"), Encryption::Encrypt("annpass"));
  EXPECT_EQ(StoredString("password"), Encryption::Encrypt("annpass")) << "the clear password is replaced";
  EXPECT_EQ(Feedback(), kUnreachable);
  EXPECT_EQ(FeedbackColour(), Color::Red());
  EXPECT_TRUE(world.log().Contains("Error while pushing progress:\\nHTTP error 500"));
  // Bob's login was accepted by the server, yet it is dropped when the push fails. Going on would
  // replace the only copy of Ann's 12 kills, so counters, stored name and guest all stay.
  EXPECT_EQ(StoredInt("Kills"), 12);
  EXPECT_EQ(StoredString("username"), "ann@x.io");
  EXPECT_TRUE(Me().IsGuest);

  // Once the server takes it, the login goes through.
  server.Answer(accounttest::kAccountPath + "push.php", Reply{"success"});
  auth->Login("bob@x.io", "hunter2");
  Settle();
  EXPECT_EQ(Me().username, "bob@x.io");
  // The failed attempt posted to push.php as well, so the last request is the one to look at. It
  // still carries max(12, 3) = 12, which shows that nothing was lost in between.
  EXPECT_EQ(PostsTo("push.php").back().Field("kills"), "12");
}

TEST_F(Login, OnlyAPushReplyThatSaysSuccessClearsTheCounters) {
  m_PrefsHandler::SetString("username", "ann@x.io");
  m_PrefsHandler::SetString("password", Encryption::Encrypt("annpass"));
  SetStored("Kills", 12);
  game::AccountUtility::GenerateGuest();
  AnswerLogin("ann@x.io", "success;tok-ann;ann@x.io;1;0;3;0;0;0;0;0;0;0");
  AnswerLogin("bob@x.io", kBobReply);
  // Two of these contain "success" without starting with it: "Unsuccessful." and the binary reply.
  // The latter needs its length of 17 given, because a string built from the literal alone would
  // end at the first zero byte.
  const std::string refusals[] = {"Error: database is down", "", std::string("\x89PNG\r\n\x1a\n\0\0success", 17),
                                  "Unsuccessful.", "<html><body>Internal Error</body></html>"};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal);
    server.Answer(accounttest::kAccountPath + "push.php", Reply{refusal});
    auth->Login("bob@x.io", "hunter2");
    Settle();
    EXPECT_EQ(Feedback(), kUnreachable);
    EXPECT_EQ(StoredInt("Kills"), 12);
    EXPECT_EQ(StoredString("username"), "ann@x.io");
    EXPECT_TRUE(Me().IsGuest);
  }
  ExpectLogHides({"tok-ann"});

  // The capital letter is accepted, so letter case is ignored here, unlike in account names.
  server.Answer(accounttest::kAccountPath + "push.php", Reply{"Success"});
  auth->Login("bob@x.io", "hunter2");
  Settle();
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(Me().kills(), 30) << "the counters were cleared, then merged from the new account";
}

TEST_F(Login, AReplysNameIsStrippedAndBoundedAndItsLevelAndExperienceClamped) {
  AnswerLogin("bob@x.io", "success;tok;<color=red>bob\x1b</color>@x.io\r\n;9999;-50;1;0;0;0;0;0;0;0");
  auth->Login("bob@x.io", "pw");
  Settle();
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(StoredString("username"), "bob@x.io");
  EXPECT_EQ(Me().level(), 50);
  EXPECT_EQ(Me().experience(), 0.0f);

  const std::string longName = std::string(400, 'a') + "@x.io";
  AnswerLogin("bob@x.io", "success;tok;" + longName + ";-3;1e30;1;0;0;0;0;0;0;0");
  // Without this the level 50 stored by the first login would win the merge and hide the lower
  // bound: -3 has to become 1. The name has 406 characters and is cut to 254, so the part from "@"
  // on is lost.
  m_PrefsHandler::DeleteAll();
  auth->Login("bob@x.io", "pw");
  Settle();
  EXPECT_EQ(Me().username, std::string(254, 'a'));
  EXPECT_EQ(Me().level(), 1);
}

TEST_F(Login, KeepMergesThisDevicesProgressAndResetTakesTheServersAsItIs) {
  AnswerLogin("bob@x.io", kBobReply);
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});
  // Keep and Reset take no arguments; the name and password for their login come from these two
  // registration fields.
  login->RegisterUsername->SetText("bob@x.io");
  login->RegisterPasswordConfirm->SetText("hunter2");

  SetStored("Kills", 50);
  game::AccountUtility::GenerateGuest();
  auth->Keep();
  Settle();
  EXPECT_EQ(Me().kills(), 50);
  EXPECT_EQ(PostsTo("login.php").size(), 1u) << "the kept name is this device's own";

  // Stored again so that Reset also starts with a device count above the server's 30. Keep ended
  // with max(50, 30) = 50, whereas Reset must end with 30 both in memory and in the preferences.
  SetStored("Kills", 50);
  auth->Reset();
  Settle();
  EXPECT_EQ(Me().kills(), 30);
  EXPECT_EQ(StoredInt("Kills"), 30);
}

// Inherits the login helpers because a successful registration goes on into an ordinary login,
// with the same merge and the same handling of a former account.
class Registration : public Login {};

TEST_F(Registration, RefusalsAndServerAnswersAreShownAndOnlyASuccessLogsIn) {
  struct Case {
    std::string username, password, confirm;
    Reply reply;
    std::string feedback;
    Color colour;
  };
  // The first four cases fail on the input itself, so their reply is left empty. "Error:
  // Registered Successfully?" contains the success phrase but must be treated as an error. The
  // long reply shows the limit of 200 characters: "Error " takes 6 and leaves room for 194. In the
  // marked-up one the tab becomes a space and the bell character disappears.
  const Case cases[] = {
      {"abc", "pw", "pw", {}, "Invalid Email.\nPlease enter a valid Email.", Color::Red()},
      {"bob@x.io", "", "pw", {}, "Invalid Password.", Color::Red()},
      {"bob@x.io", "pw", "", {}, "Invalid Password Confirmation.", Color::Red()},
      {"bob@x.io", "pw", "pW", {}, "Passwords doesn't match!", Color::Red()},
      {"bob@x.io", "pw", "pw", {"Error: Registered Successfully?"}, "Error: Registered Successfully?", Color::Red()},
      {"bob@x.io", "pw", "pw", {"name used"}, "An account with that Username already exists.", Color::Red()},
      {"bob@x.io", "pw", "pw", {""}, "Error:\nUnexpected reply from the server.", Color::Red()},
      {"bob@x.io", "pw", "pw", {"", 502}, kUnreachable, Color::Red()},
      // What the server writes is shown without its markup and control characters, and no longer than a line.
      {"bob@x.io", "pw", "pw", {"Error:\t<size=90><color=red>name</color></size>\x07 taken\r\n"},
       "Error: name taken", Color::Red()},
      {"bob@x.io", "pw", "pw", {"Error " + std::string(1000, 'x')}, "Error " + std::string(194, 'x'), Color::Red()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feedback);
    server.Answer(accounttest::kAccountPath + "register.php", c.reply);
    auth->Register(c.username, c.password, c.confirm);
    Settle();
    EXPECT_EQ(Feedback(), c.feedback);
    EXPECT_EQ(FeedbackColour(), c.colour);
  }
  EXPECT_TRUE(PostsTo("login.php").empty());
}

TEST_F(Registration, ASuccessLogsInASecondLaterWithTheNewAccount) {
  server.Answer(accounttest::kAccountPath + "register.php", Reply{"Registered Successfully"});
  AnswerLogin("bob@x.io", kBobReply);
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});
  auth->Register("bob@x.io", "hunter2", "hunter2");
  // Waits for the reply only. Settle would step 1.5 seconds further and run past the pause in
  // which the cyan message is shown and no login has been posted yet.
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  EXPECT_EQ(Feedback(), "Account created!\nLogging in automatically...");
  EXPECT_EQ(FeedbackColour(), kCyan);
  EXPECT_FALSE(login->Register->activeSelf());
  // Stops just short of the one-second pause, so a login sent too early is caught; the Settle that
  // follows lets it happen.
  world.StepSeconds(0.9f);
  EXPECT_TRUE(PostsTo("login.php").empty());
  Settle();
  EXPECT_EQ(PostsTo("register.php")[0].Field("password"), Encryption::Encrypt("hunter2"));
  EXPECT_EQ(Me().username, "bob@x.io");
}

TEST_F(Registration, AFormerAccountThatCannotLogInLeavesTheCountersAndTheNewAccountStillLogsIn) {
  m_PrefsHandler::SetString("username", "ann@x.io");
  m_PrefsHandler::SetString("password", Encryption::Encrypt("annpass"));
  SetStored("Kills", 12);
  game::AccountUtility::GenerateGuest();
  server.Answer(accounttest::kAccountPath + "register.php", Reply{"Registered Successfully"});
  AnswerLogin("bob@x.io", "success;tok;bob@x.io;1;0;3;0;0;0;0;0;0;0");
  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});

  auth->Register("bob@x.io", "hunter2", "hunter2");
  Settle();

  EXPECT_TRUE(PostsTo("push.php").empty());
  EXPECT_TRUE(world.log().Contains("incorrect"));
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(Me().kills(), 12);
  EXPECT_EQ(StoredInt("Kills"), 12);
}

}  // namespace
