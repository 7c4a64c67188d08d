// The lobby's ranking list as the account client fills it from a local leaderboard service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "match/LobbyInterface.h"
#include "match/RankingPlayerSpot.h"
#include "platform/http/local_server.h"
#include "platform/scene.h"
#include "platform/test_world.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using testhttp::Reply;

// Fills the lobby's ranking list from canned replies of a local server and compares its rows as
// text. The fixture loads the account services first, points them at that server and only then
// opens the lobby. A test registers an answer, asks for the board directly or by logging in, lets
// Settle run the requests out, and reads the list through Rows.
const std::string kAccountPath = "/quillon/";
const std::string kBoardPath = "/database/brackenfall/";

class LobbyRanking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/match/lobby_services"));
    auth = Authentication::instance.get();
    // Both addresses are set before "Main" loads, so a request made as the lobby starts already
    // goes to the local server.
    auth->NameServer = server.Url(kAccountPath);
    auth->LeaderboardServer = server.Url(kBoardPath);
    Account account;
    account.username = "ann@x.org";
    auth->MyAccount = account;
    ASSERT_TRUE(world.scenes().LoadScene("Main"));
    world.StepFrames(1);
  }
  // Until every request, and whatever its reply started, has finished.
  void Settle() {
    size_t seen = 0;
    // A reply can start another request, as a login does with the leaderboard. The loop ends only
    // when nothing is pending and a whole round has added no request: a count going from 1 to 2
    // means another round.
    do {
      seen = server.received().size();
      ASSERT_TRUE(testhttp::StepUntilIdle(world));
      world.StepSeconds(0.5f);
    } while (platform::http::HttpClient::Of(world).pending() > 0 || server.received().size() != seen);
  }
  LobbyInterface& Lobby() { return *LobbyInterface::instance.get(); }
  // Each row as rank, level and name, and its numbers.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    auto& content = *Lobby().RankingScrollRectContent;
    for (int i = 0; i < content.childCount(); ++i) {
      auto row = content.GetChild(i).gameObject().GetComponent<RankingPlayerSpot>();
      rows.push_back(row->Rank->text + " " + row->LevelAndUsername->text + " " + row->Kills->text + "/" +
                     row->Deaths->text + " " + row->gamesPlayed->text + " " + row->Won->text + "-" + row->Lost->text +
                     " " + row->zombieKills->text);
    }
    return rows;
  }

  testhttp::LocalServer server;
  platform::TestWorld world;
  platform::Ref<Authentication> auth;
};

TEST_F(LobbyRanking, TheBoardIsNumberedFromZeroWithoutNamelessRowsAndEachReplyReplacesIt) {
  // A space ends each record, and its fields are name, kills, deaths, level, games played, won,
  // lost and zombie kills. The second record has no name and uses up no number, so bob comes out
  // as 1. The '<' in his name is replaced by a look-alike, which keeps it from opening a tag.
  server.Answer(kBoardPath + "leaderboard.php", Reply{"ann@x.org;12;3;7;20;11;9;40 ;5;1;2;3;4;5;6 <b>bob;2;8;1;4;1;3;0 "});
  Lobby().GetLeaderboard("Kills");
  Settle();
  EXPECT_THAT(Rows(), ElementsAre("0 7. ann 12/3 20 11-9 40", "1 1. \u2039b>bob 2/8 4 1-3 0"));
  auto first = Lobby().RankingScrollRectContent->GetChild(0).gameObject().GetComponent<RankingPlayerSpot>();
  EXPECT_EQ(first->account.PositionInRanking, 0);
  EXPECT_EQ(first->RankSprite->sprite.texture, GameResources::instance->GetRankSpriteByLevel(7));

  // Two new players: had the rows been added to the old ones, four would be listed.
  server.Answer(kBoardPath + "leaderboard.php", Reply{"carl;1;1;2;1;1;0;0 dora;0;0;1;0;0;0;0 "});
  Lobby().GetLeaderboard("Kills");
  Settle();
  EXPECT_THAT(Rows(), ElementsAre("0 2. carl 1/1 1 1-0 0", "1 1. dora 0/0 0 0-0 0"));
}

TEST_F(LobbyRanking, ALoginOpensThePlayersPanelOnTheMostPlayedBoardWhichTheNextLobbyShowsToo) {
  server.Answer(kAccountPath + "login.php", Reply{"success;tok-1;ann@x.org;4;0;0;0;0;0;0;0;0;0"});
  server.Answer(kBoardPath + "leaderboard.php", Reply{"ann@x.org;12;3;7;20;11;9;40 "});
  auto& players = Lobby().Players->transform();
  // Sets the two children the opposite way round, so the checks below can pass only if the login
  // switches them.
  players.GetChild(0).gameObject().SetActive(false);
  players.GetChild(1).gameObject().SetActive(true);
  auth->Login("ann@x.org", "pw");
  // Covers two requests in turn, the login and then the leaderboard.
  Settle();
  EXPECT_EQ(Lobby().curScreen, 2);
  EXPECT_TRUE(Lobby().Players->activeSelf());
  EXPECT_FALSE(Lobby().Find->activeSelf());
  EXPECT_TRUE(players.GetChild(0).gameObject().activeSelf());
  EXPECT_FALSE(players.GetChild(1).gameObject().activeSelf());
  EXPECT_EQ(Lobby().Level->text, "4") << "the profile shows the account the login brought";
  ASSERT_EQ(server.received().back().path, kBoardPath + "leaderboard.php");
  EXPECT_EQ(server.received().back().Field("id"), "Played");
  EXPECT_THAT(Rows(), ElementsAre("0 7. ann 12/3 20 11-9 40"));

  ASSERT_TRUE(world.scenes().LoadScene("Main"));
  // One step and no Settle: the new lobby must show the board without waiting for another reply.
  world.StepFrames(1);
  EXPECT_THAT(Rows(), ElementsAre("0 7. ann 12/3 20 11-9 40"));
}

}  // namespace
}  // namespace game
