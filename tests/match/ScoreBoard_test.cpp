// The two scoreboard layouts as their rows are added.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameResources.h"
#include "match/ScoreBoard.h"
#include "match/ScorePlayerSlot.h"
#include "match/ScoreboardDM.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Loads one scene that holds both boards, adds rows through the boards' own methods and reads back
// the text on them. The frame stepped in SetUp lets the scene's objects start before a test uses
// them.
class Scoreboards : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/match/scoreboards"));
    world.StepFrames(1);
  }
  // Each row as "name kills/deaths ping".
  static std::vector<std::string> Rows(const platform::Ref<platform::Transform>& content) {
    std::vector<std::string> rows;
    // Children are read in sibling order, which is what lets the tests check the order of rows.
    // Each child must carry a ScorePlayerSlot, since the result of the lookup is used directly.
    for (int i = 0; i < content->childCount(); ++i) {
      auto row = content->GetChild(i).gameObject().GetComponent<ScorePlayerSlot>();
      rows.push_back(row->Playername->text + " " + row->Kills->text + "/" + row->Deaths->text + " " + row->Ping->text);
    }
    return rows;
  }

  platform::TestWorld world;
};

TEST_F(Scoreboards, OnlyTheFirstTeamGoesToTheFirstColumnAndRowsKeepTheirOrderAndSize) {
  auto& board = world.Find<ScoreBoard>();
  board.AddPlayerSlot("Spectators", 3, "Ann", "0", "0", "87");
  board.AddPlayerSlot("Red", 5, "Bo", "4", "1", "20");
  board.AddPlayerSlot("Blue", 1, "<b>Cy", "2", "2", "35");
  EXPECT_THAT(Rows(board.TeamAContent), ElementsAre("Bo 4/1 20ms"));
  // The opening angle bracket of the name comes out as a look-alike character, so the tag is shown
  // as plain text, and the ping gains its unit.
  EXPECT_THAT(Rows(board.TeamBContent), ElementsAre("Ann 0/0 87ms", "\u2039b>Cy 2/2 35ms"));
  auto ann = board.TeamBContent->GetChild(0).gameObject().GetComponent<ScorePlayerSlot>();
  EXPECT_EQ(ann->RankSprite->sprite.texture, GameResources::instance->GetRankSpriteByLevel(3));

  auto& list = world.Find<ScoreboardDM>();
  for (const char* team : {"Blue", "Spectators", "Red"}) list.AddPlayerSlot(team, 2, team, "1", "0", "9");
  EXPECT_THAT(Rows(list.ScrollContent), ElementsAre("Blue 1/0 9ms", "Spectators 1/0 9ms", "Red 1/0 9ms"));

  // A row scaled to 2 must be back at 1 one frame later, so the size is kept while the board runs
  // and not only set when the row is added.
  ann->transform().SetLocalScale(platform::vec3(2));
  world.StepFrames(1);
  EXPECT_EQ(ann->transform().localScale(), platform::vec3(1));
}

}  // namespace
}  // namespace game
