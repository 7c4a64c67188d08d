// Ranking position, leaderboards, password recovery, attaching an e-mail
// address, and the game without a reachable account server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/Encryption.h"
#include "account/account_fixture.h"
#include "core/AccountUtility.h"
#include "core/Feedback.h"
#include "platform/probe.h"
#include "platform/ui/ui_system.h"

namespace {

using accounttest::AccountClient;
using game::Authentication;
using testhttp::Reply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Encryption, IsTheLowercaseMd5OfTheUtf8Bytes) {
  EXPECT_EQ(game::Encryption::Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(game::Encryption::Encrypt("password"), "5f933566e6a228758725650790720349");
  // The two escaped bytes are one a-umlaut in UTF-8, so a hash taken over another encoding of the
  // same text would differ.
  EXPECT_EQ(game::Encryption::Encrypt("p\xC3\xA4ssword"), "8e1843033a0f6ee52e2f618aa8ebbef4");
}

TEST(IsValidEmail, TheWholeTextMustBeNameAtDomainDotPart) {
  for (const char* good : {"a@b.c", "a@b.c.d", "john.doe@mail.example.com"})
    EXPECT_TRUE(Authentication::IsValidEmail(good)) << good;
  // The entry ending in a line break shows that the match must reach the very end of the text; a
  // pattern that tolerates a final newline would accept it.
  for (const char* bad : {"a@b", "a b@c.d", "a@@b.c", "@b.c", "a@.c", "a@b.", "a@b.c\n", ""})
    EXPECT_FALSE(Authentication::IsValidEmail(bad)) << bad;
}

class Services : public AccountClient {
 protected:
  // The reply is split by semicolons: the status, the session token that later requests must
  // carry, then the user name. A failing ASSERT leaves only this helper, not the test that called
  // it.
  void LogInAs(const std::string& name) {
    server.Answer(accounttest::kAccountPath + "login.php", Reply{"success;tok-77;" + name + ";2;0;0;0;0;0;0;0;0;0"});
    server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{""});
    auth->Login(name, "pw");
    Settle();
    ASSERT_EQ(Me().username, name);
  }
  // Compares the whole text, so an empty string asks that no popup text is shown.
  bool PopupShows(const std::string& text) {
    return world.system<platform::ui::UiSystem>().ShownText("PopupText") == text;
  }
};

TEST_F(Services, TheRankingPositionIsAskedOnlyForAnAccountAndKeptWhenTheReplyIsNoNumber) {
  auto& window = world.CreateObject("WelcomeWindow").AddComponent<probe::Probe>();
  // The routine belongs to the account client but runs on another object, the way a window would
  // start it.
  window.StartRoutine(auth->_GetPositionInRanking());
  Settle();
  EXPECT_TRUE(server.received().empty()) << "a guest asks nothing";

  LogInAs("bob@x.io");
  struct Case {
    Reply reply;
    int position;
  };
  // The cases share one account and depend on their order: 17 is read despite its line break, the
  // word and the HTTP error leave 17 standing, and 3 then replaces it.
  for (const Case& c : {Case{{"17\n"}, 17}, Case{{"first"}, 17}, Case{{"", 500}, 17}, Case{{"3"}, 3}}) {
    server.Answer(accounttest::kAccountPath + "getposition.php", c.reply);
    window.StartRoutine(auth->_GetPositionInRanking());
    Settle();
    EXPECT_EQ(Me().PositionInRanking, c.position) << c.reply.text;
  }
  EXPECT_EQ(PostsTo("getposition.php")[0].Field("username"), "bob@x.io");
  // The doubled backslash expects a backslash and the letter n in the log, not a real line break.
  EXPECT_TRUE(world.log().Contains("Error while getting position in ranking:\\nHTTP error 500"));
  EXPECT_TRUE(world.log().Contains("first"));
}

TEST_F(Services, ARankingFetchOnTheWelcomeWindowOutlivesTheAccountClientQuietly) {
  LogInAs("bob@x.io");
  // The held reply keeps the routine waiting while the account client is destroyed. Releasing it
  // afterwards makes the routine resume on the window with its client gone.
  server.Hold(accounttest::kAccountPath + "getposition.php");
  auto& window = world.CreateObject("WelcomeWindow").AddComponent<probe::Probe>();
  window.StartRoutine(auth->_GetPositionInRanking());
  world.StepFrames(2);
  world.Destroy(auth->gameObject());
  world.StepFrames(1);
  server.Release();
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(2);
  EXPECT_FALSE(Authentication::instance.get());
}

TEST_F(Services, ALeaderboardKeepsEveryEntryThatEndsWithASpace) {
  struct Case {
    Reply reply;
    std::vector<std::string> names;
  };
  // A space closes an entry, so the last one is dropped when its space is missing. The third case
  // has five fields instead of eight and still takes up a row.
  const Case cases[] = {
      {{"a;1;2;3;4;5;6;7 b;1;2;3;4;5;6;7 "}, {"a", "b"}},
      {{"a;1;2;3;4;5;6;7 b;1;2;3;4;5;6;7"}, {"a"}},
      // A short line stays a row without a name, for the list to pass over.
      {{"a;1;2;3;4 b;1;2;3;4;5;6;7 "}, {"", "b"}},
      {{""}, {}},
  };
  for (const auto& c : cases) {
    server.Answer(accounttest::kBoardPath + "leaderboard.php", c.reply);
    auth->GetLeaderboard("Kills");
    Settle();
    std::vector<std::string> names;
    for (const auto& row : auth->Leaderboard) names.push_back(row.username);
    EXPECT_EQ(names, c.names) << c.reply.text;
  }
  // The last case was an empty reply, so this also shows that each fetch replaces the old rows
  // instead of adding to them.
  EXPECT_EQ(auth->Leaderboard.size(), 0u);
  EXPECT_EQ(PostsTo("leaderboard.php")[0].Field("id"), "Kills");

  server.Answer(accounttest::kBoardPath + "leaderboard.php", Reply{"", 502});
  auth->GetLeaderboard("Played");
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(1);
  // Guards the calls to back() below, which need at least one line.
  ASSERT_FALSE(world.log().lines().empty());
  EXPECT_TRUE(world.log().lines().back().error);
  EXPECT_THAT(world.log().lines().back().text, HasSubstr("HTTP error 502"));
  EXPECT_TRUE(PopupShows("The leaderboard cannot be reached right now.")) << "the player is told in plain words";
}

TEST_F(Services, RecoveryConfirmsEveryReplyButTheRefusalAndShowsTransportErrors) {
  struct Case {
    std::string email;
    Reply reply;
    std::string popup;
  };
  const std::string sent = "We have sent you a recovery email please check your inbox/spam folders.";
  // Only the exact text with its full stop is the refusal, and it shows no popup; the same word
  // without the stop counts as sent.
  const Case cases[] = {
      {"not an address", {}, "Please enter a valid email address!"},
      {"bob@x.io", {"Unsuccessful."}, ""},
      {"bob@x.io", {"Unsuccessful"}, sent},
      {"bob@x.io", {"sent"}, sent},
      {"bob@x.io", {"", 500}, "Error:\nHTTP error 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.text);
    server.Answer(accounttest::kBoardPath + "recover.php", c.reply);
    // Clears what the previous case left, so an expected empty popup can only come from this case.
    game::Feedback::ClosePopup();
    auth->Recover(c.email);
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    world.StepFrames(1);
    EXPECT_TRUE(PopupShows(c.popup));
    // The popup has to disappear by itself within this time.
    world.StepSeconds(2.1f);
    EXPECT_TRUE(PopupShows(""));
  }
  // Five cases but four requests: the malformed address is stopped before anything is sent.
  EXPECT_EQ(PostsTo("recover.php").size(), 4u);
  EXPECT_EQ(PostsTo("recover.php")[0].fields,
            (std::vector<std::pair<std::string, std::string>>{{"email", "bob@x.io"}}));
}

TEST_F(Services, AnEmailAddressIsAttachedOnlyOnAnExactSuccess) {
  // This name is not an e-mail address, so the login leaves the popup that asks for one open.
  LogInAs("bob");
  ASSERT_TRUE(emailPopup->gameObject().activeSelf());

  emailPopup->m_inputField->SetText("bob@");
  emailPopup->Resubmit();
  EXPECT_EQ(emailPopup->feedback->text, "The email you entered is invalid.");
  EXPECT_TRUE(PostsTo("pushemail.php").empty());

  emailPopup->m_inputField->SetText("bob@x.io");
  // The trailing line break makes this differ from the plain word, so it must be taken as a
  // refusal and leave the user name alone.
  server.Answer(accounttest::kAccountPath + "pushemail.php", Reply{"success\n"});
  emailPopup->Resubmit();
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(1);
  EXPECT_TRUE(PopupShows("The email you entered is already in use."));
  EXPECT_EQ(Me().username, "bob");

  server.Answer(accounttest::kAccountPath + "pushemail.php", Reply{"success"});
  emailPopup->Resubmit();
  Settle();
  // Compares the complete field list in order, so an extra field would fail too. The token is the
  // one handed out by LogInAs.
  EXPECT_EQ(PostsTo("pushemail.php").back().fields,
            (std::vector<std::pair<std::string, std::string>>{{"token", "tok-77"}, {"email", "bob@x.io"}}));
  // The address becomes the user name, both in the running account and in the stored preferences.
  EXPECT_EQ(Me().username, "bob@x.io");
  EXPECT_EQ(StoredString("username"), "bob@x.io");
  EXPECT_FALSE(emailPopup->gameObject().activeSelf());
  EXPECT_EQ(PostsTo("leaderboard.php").back().Field("id"), "Kills");
  ExpectLogHides({"tok-77"});
}

TEST(NoAccountServer, TheGuestPlaysOnAndALoginSaysPlainlyThatTheServerIsOut) {
  platform::TestWorld world;
  auto& auth = world.CreateObject("Authentication").AddComponent<Authentication>();
  // The built-in addresses are checked before the test overwrites one of them.
  EXPECT_THAT(auth.NameServer, ::testing::EndsWith("/quillon/"));
  EXPECT_THAT(auth.LeaderboardServer, ::testing::EndsWith("/database/brackenfall/"));
  {
    // The server exists only inside this block. Its address stays in NameServer after it is gone,
    // so the login below finds nobody listening.
    testhttp::LocalServer gone;
    auth.NameServer = gone.Url("/quillon/");
  }
  auto& panel = world.CreateObject("Login");
  auto& login = panel.AddComponent<game::LoginInterface>();
  login.Feedback = world.CreateObject("Feedback").AddComponent<platform::ui::Text>();
  game::AccountUtility::GenerateGuest();

  auto& window = world.CreateObject("WelcomeWindow").AddComponent<probe::Probe>();
  window.StartRoutine(auth._GetPositionInRanking());
  EXPECT_EQ(platform::http::HttpClient::Of(world).pending(), 0u) << "a guest's ranking asks nothing";
  world.StepFrames(1);
  auth.Login("bob@x.io", "pw");
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(1);
  EXPECT_EQ(login.Feedback->text, "The account server cannot be reached right now.\nCheck your connection and try again, or play as a guest.");
  EXPECT_TRUE(world.log().Contains("Login failed: ")) << "the client's own words go to the log";
  EXPECT_EQ(login.Feedback->color, platform::Color::Red());
  // A failed login must leave the guest account in place.
  EXPECT_TRUE(auth.MyAccount->IsGuest);
}

}  // namespace
