// The portal's highscore table fetched from a local highscore service and
// listed by the screens that listen for its entries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/r_HighscoreController.h"
#include "account/r_LeaderboardUIController.h"
#include "platform/http/local_server.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"

namespace {

using testhttp::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The path that fetches use. SubmitScore posts to a shorter one directly under the website
// address, so the two need separate answers.
const std::string kGame = "/xLogin/QZ/Brackenfall-Original-qz/core.php";

// Loads a scene whose controller fetches by itself at start-up, which is why the address is set in
// SetUp before a frame has run.
class PortalHighscores : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/account/highscores"));
    controller = &world.Find<game::r_HighscoreController>();
    controller->m_WebsiteUrl = server.Url("/xLogin/QZ/");
  }
  // Starts the scene, which fetches the table, and waits for the reply.
  void Fetch(Reply reply) {
    // The answer has to be in place before the first frame, as that frame sends the request. The
    // frame after the reply gives the lists time to build or remove their rows.
    server.Answer(kGame, std::move(reply));
    world.StepFrames(1);
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    world.StepFrames(1);
  }
  // "index name score" per row under a list's content, the kept heading left out.
  std::vector<std::string> Rows(const char* content) {
    std::vector<std::string> rows;
    auto& t = world.Find(content)->transform();
    // Child 0 is the heading, so counting starts at 1 and a list with no entries gives an empty
    // vector. The first three children of a row must each carry a Text, or the lookup here fails.
    for (int i = 1; i < t.childCount(); ++i) {
      std::string row;
      for (int k = 0; k < 3; ++k)
        row += (k ? " " : "") + t.GetChild(i).GetChild(k).gameObject().GetComponent<platform::ui::Text>()->text;
      rows.push_back(row);
    }
    return rows;
  }
  bool Offline() { return controller->notConnected->activeSelf(); }

  testhttp::LocalServer server;
  platform::TestWorld world;
  game::r_HighscoreController* controller = nullptr;
};

TEST_F(PortalHighscores, TheSceneFetchesTheTopEntryAndListsOnlyWellFormedEntries) {
  // Only the first and last entries survive: "2-blue-x" has a score that is no number, the next is
  // empty, and "3-green" lacks a score.
  Fetch(Reply{"success;1-red-250;2-blue-x;;3-green;4-<b>bold</b>-7\n"});
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].path, kGame);
  EXPECT_EQ(server.received()[0].fields,
            (std::vector<std::pair<std::string, std::string>>{{"action", "get"}, {"amount", "1"}}));
  // Rich rows count from 1 past the heading, plain rows from the heading; a name cannot restyle its row.
  EXPECT_THAT(Rows("Content"), ElementsAre("#2 red 250", "#3 \xE2\x80\xB9" "b>bold\xE2\x80\xB9/b> 7"));
  // The number shown is the row's position, not the entry's own first field: the entry marked 4
  // appears as #2. The "<" in its name is replaced by a similar-looking character, written as
  // bytes, and the literal is split because the following "b" would otherwise be read as part of
  // the hex escape.
  EXPECT_THAT(Rows("PlayContent"), ElementsAre("#1 red 250", "#2 \xE2\x80\xB9" "b>bold\xE2\x80\xB9/b> 7"));
  EXPECT_FALSE(Offline());
}

TEST_F(PortalHighscores, AFailedOrRefusedFetchShowsNotConnectedAndListsNothing) {
  // Both replies carry a well-formed entry, so either a wrong first field or an HTTP error has to
  // be enough to discard it.
  for (const Reply& reply : {Reply{"maintenance;1-red-250"}, Reply{"success;1-red-250", 500}}) {
    SCOPED_TRACE(reply.text);
    // Hidden again for each case, so the second one cannot pass on the state left by the first.
    controller->notConnected->SetActive(false);
    server.Answer(kGame, reply);
    controller->GetHighScores(10, true);
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    world.StepFrames(1);
    EXPECT_TRUE(Offline());
    EXPECT_THAT(Rows("Content"), IsEmpty());
  }
  EXPECT_EQ(server.received().back().Field("amount"), "10");
}

TEST_F(PortalHighscores, CleaningKeepsTheHeadingAndAFetchCanCleanFirst) {
  // Letters in the first field are accepted, which means an entry needs a numeric score but not a
  // numeric index.
  Fetch(Reply{"success;a-ann-3;b-bob-2;c-cid-1"});
  ASSERT_EQ(Rows("Content").size(), 3u);
  auto& list = world.Find<game::r_LeaderboardUIController>();
  list.Clean();
  EXPECT_EQ(world.Find("Content")->transform().childCount(), 1);
  // Cleaning a list that holds only its heading must leave the heading alone.
  list.Clean();
  EXPECT_EQ(world.Find("Content")->transform().GetChild(0).gameObject().name(), "Heading");

  server.Answer(kGame, Reply{"success;a-ann-3"});
  auto fetch = [&](bool clean) {
    controller->GetHighScores(1, clean);
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    world.StepFrames(1);
  };
  // Without cleaning, the same entry is added a second time and numbering goes on from the rows
  // already there, giving #2 and #3. A fetch that cleans first starts again at #2.
  fetch(false);
  fetch(false);
  EXPECT_THAT(Rows("Content"), ElementsAre("#2 ann 3", "#3 ann 3"));
  fetch(true);
  EXPECT_THAT(Rows("Content"), ElementsAre("#2 ann 3"));
}

TEST_F(PortalHighscores, ANewerListScreenReplacesTheOlderOneWhoseHandlerIsGone) {
  Fetch(Reply{"success;a-ann-3"});
  auto older = game::r_LeaderboardUIController::instance.get();
  // The copy comes from a list that already holds a row, and it takes over as the instance once it
  // starts. Its final count of 2 therefore also shows that the earlier row is not kept beside the
  // new one.
  auto& newer = world.Instantiate(*world.Find("List"));
  newer.SetName("NewerList");
  world.StepFrames(2);
  ASSERT_TRUE(testhttp::StepUntilIdle(world));
  world.StepFrames(1);
  EXPECT_FALSE(older) << "the older screen's object is destroyed";
  EXPECT_EQ(game::r_LeaderboardUIController::instance.get(), newer.GetComponent<game::r_LeaderboardUIController>());
  EXPECT_EQ(newer.transform().GetChild(0).childCount(), 2) << "the heading and the one entry of the new fetch";
}

TEST_F(PortalHighscores, ASubmittedScoreOnlyWritesTheOutcomeToTheLog) {
  // Lets the scene start before scores are submitted.
  world.StepFrames(1);
  struct Case {
    Reply reply;
    std::string line;
  };
  // A success is logged as just "suc"; a refusal is logged with the server's own text, and an HTTP
  // error under a different prefix.
  const Case cases[] = {{{"success"}, "suc"},
                        {{"name taken"}, "[Leaderboards] : name taken"},
                        {{"", 500}, "[Leaderboards Error] (HTTP error 500)"}};
  for (const Case& c : cases) {
    server.Answer("/xLogin/QZ/core.php", c.reply);
    controller->SubmitScore("ann");
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    world.StepFrames(1);
    EXPECT_TRUE(world.log().Contains(c.line)) << c.line;
  }
  // The name is the whole argument of SubmitScore, and no score field is sent with it.
  EXPECT_EQ(server.received().back().fields,
            (std::vector<std::pair<std::string, std::string>>{{"action", "set"}, {"username", "ann"}}));
}

}  // namespace
