#include "journeys/journey.h"

namespace game::testing {
namespace {

using OfflineJourney = Journey;

TEST_F(OfflineJourney, APlayerSetsUpAMatchWinsItAndGoesOn) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Zombies"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Find objects"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "SpEmpire"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the map";
  for (const char* hud : {"Object#: 0/3", "Find 3 Objects Hidded In Map To Complete Mission.", "$ 2500"})
    EXPECT_TRUE(Shows(game, hud)) << hud << " missing from " << Describe(Texts(game));

  ASSERT_TRUE(FindEveryObject(game));
  ASSERT_TRUE(StepUntilShown(game, "Mission complete")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Object#: 3/3"));
  EXPECT_FALSE(Shows(game, "Press E to pick up")) << "the prompt outlives the player";
  ASSERT_TRUE(Click(game, "Next map"));
  ASSERT_TRUE(StepUntilScene(game, "SpDocks")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the next map";
  EXPECT_TRUE(Shows(game, "Object#: 0/3")) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Mission complete"));
}

}  // namespace
}  // namespace game::testing
