#include "core/Feedback.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"

namespace game::testing {
namespace {

using LogOut = Journey;

// A log-out loads the login scene again after the frame, outside it: its second popup and match settings
// give way to the first ones inside that load, and the load goes on over them safely.
TEST_F(LogOut, TheLoginSceneLoadedAgainKeepsTheFirstPopupAndSettings) {
  auto& game = GuestInLobby("returning");
  game.MakeCurrent();
  const Feedback* popup = Feedback::instance.get().get();
  const ConnectMenu* settings = ConnectMenu::instance.get().get();
  ASSERT_TRUE(popup && settings);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Click(game, "Log out"));
    ASSERT_TRUE(StepUntilScene(game, "LOGIN"));
    Step(2);
    EXPECT_EQ(game.FindObjectsOfType<Feedback>(true).size(), 1u);
    EXPECT_EQ(game.FindObjectsOfType<ConnectMenu>(true).size(), 1u);
    EXPECT_EQ(Feedback::instance.get().get(), popup);
    EXPECT_EQ(ConnectMenu::instance.get().get(), settings);
    ASSERT_TRUE(Click(game, "Play as guest"));
    ASSERT_TRUE(Click(game, "Europe"));
    ASSERT_TRUE(StepUntilScene(game, "Main")) << Scene(game) << " " << Popup(game) << Errors(game);
    Step(2);
  }
}

}  // namespace
}  // namespace game::testing
