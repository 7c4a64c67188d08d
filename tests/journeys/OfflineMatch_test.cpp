#include "journeys/journey.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game::testing {
namespace {

class OfflineJourney : public Journey {
 protected:
  // Brings the player of w to two metres from the thing, looking at it.
  void GoTo(platform::TestWorld& w, platform::GameObject& thing) {
    w.MakeCurrent();
    platform::GameObject& player = *w.FindWithTag("Player");
    platform::vec3 at = thing.transform().position();
    player.transform().SetPosition(at + platform::vec3(0, 0, -2));
    Step();
    Face(w, player, at);
    Step(2);
  }
};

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

  auto& manager = *SinglePlayerGameManager::Instance.get();
  for (int found = 0; found < 3; ++found) {
    ASSERT_TRUE(StepUntil([&] { return !manager.activeCollectibleObjects.empty(); }, 2)) << found;
    GoTo(game, *manager.activeCollectibleObjects.front());
    EXPECT_TRUE(Shows(game, "Press E to pick up")) << Describe(Texts(game));
    game.input().Tap("E");
    Step(2);
  }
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
