#include "journeys/journey.h"

namespace game::testing {
namespace {

using CampaignJourney = Journey;

// The campaign opens from the single-player menu, and a mission is left back to it.
TEST_F(CampaignJourney, TheFirstMissionPlaysItsMapInItsModeAndContinuesToTheSecondWithItsGoal) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Campaign"));
  ASSERT_TRUE(StepUntilScene(game, "CampaignMenu")) << Scene(game) << " " << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Mission 1"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
  // The first mission is a hunt for objects.
  EXPECT_TRUE(StepUntilShown(game, "Find 3 Objects Hidded In Map To Complete Mission.", 2)) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Object#: 0/3"));
  EXPECT_TRUE(Shows(game, "12 | 60")) << "the player is armed";

  // Won, the end screen goes on to the second mission with that mission's own goal.
  ASSERT_TRUE(FindEveryObject(game));
  ASSERT_TRUE(StepUntilShown(game, "Mission complete")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Next map"));
  ASSERT_TRUE(StepUntilScene(game, "SpDocks")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "Ai remaining: 0/12", 2)) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Object#: 0/3")) << "the first mission's goal stays behind";

  game.input().Tap("Tab");
  Step(2);
  ASSERT_TRUE(Click(game, "Leave"));
  EXPECT_TRUE(StepUntilScene(game, "CampaignMenu")) << Scene(game) << " " << Popup(game) << Errors(game);
}

}  // namespace
}  // namespace game::testing
