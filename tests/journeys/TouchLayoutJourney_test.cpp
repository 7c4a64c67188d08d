#include "journeys/journey.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/ConnectMenu.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

class TouchLayoutJourney : public Journey {
 protected:
  platform::ui::RectTransform& Button(platform::TestWorld& w, const char* name) {
    return *w.Find(name)->GetComponent<platform::ui::RectTransform>();
  }
  // A finger on the button, moved by `by` over a few frames and lifted.
  void Drag(platform::TestWorld& w, const char* name, platform::vec2 by) {
    const platform::vec2 from = Button(w, name).screenRect().center();
    w.input().SetMousePosition(from);
    w.input().SetMouseButton(0, true);
    for (int i = 1; i <= 4; ++i) {
      Step();
      w.input().SetMousePosition(from + by * (i / 4.0f));
    }
    Step();
    w.input().SetMouseButton(0, false);
    Step(2);
  }
};

// The layout editor of the lobby's settings moves an on-screen button, and the place holds after a restart.
TEST_F(TouchLayoutJourney, AButtonMovedInTheEditorStaysThereAfterARestart) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Settings"));
  EXPECT_FALSE(Shows(game, "Fire")) << "no on-screen controls outside the editor";
  ASSERT_TRUE(Click(game, "Edit on-screen controls"));
  ASSERT_TRUE(Shows(game, "Drag the controls to where you want them")) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Find Match")) << "the lobby steps aside while editing";
  const platform::vec2 before = Button(game, "Touch Fire").screenRect().center();
  Drag(game, "Touch Fire", {-300, 120});
  const platform::vec2 moved = Button(game, "Touch Fire").screenRect().center();
  EXPECT_NEAR(moved.x, before.x - 300, 2);
  EXPECT_NEAR(moved.y, before.y + 120, 2);
  ASSERT_TRUE(Click(game, "Done"));
  EXPECT_FALSE(Shows(game, "Fire"));
  EXPECT_TRUE(Shows(game, "Find Match"));
  Quit(game);

  auto& again = GuestBackInLobby();
  ASSERT_TRUE(Click(again, "Settings"));
  ASSERT_TRUE(Click(again, "Edit on-screen controls"));
  const platform::vec2 kept = Button(again, "Touch Fire").screenRect().center();
  EXPECT_NEAR(kept.x, moved.x, 2);
  EXPECT_NEAR(kept.y, moved.y, 2);
  ASSERT_TRUE(Click(again, "Reset layout"));
  Step(1);
  EXPECT_NEAR(Button(again, "Touch Fire").screenRect().center().x, before.x, 2) << "back where the scene put it";
  EXPECT_EQ(Errors(again), "");
}

// The settings of a match open the same layout editor over the match, and the playing controls take the new
// place once the edit is done.
TEST_F(TouchLayoutJourney, TheSettingsOfAMatchEditTheLayoutOfTheControlsInPlay) {
  auto& game = GuestInLobby("first");
  // No bots, which would shoot the player while he sets his controls.
  ASSERT_TRUE(HostMatch(game, "Team Deathmatch", [] { ConnectMenu::instance->maxAi = 0; }));
  Step(5);
  ASSERT_TRUE(Click(game, "Join Red"));
  ASSERT_TRUE(StepUntil([&] {
    game.MakeCurrent();
    return RoomMultiplayerMenu::instance.get()->Player() != nullptr;
  })) << Describe(Texts(game)) << Errors(game);
  game.input().Tap("Escape");
  Step(2);
  ASSERT_TRUE(Click(game, "Settings"));
  Step(2);
  // On a touch screen they are on already; elsewhere the player switches them on.
  if (!Shows(game, "Fire")) {
    ASSERT_TRUE(Click(game, "On-screen controls")) << Describe(Texts(game));
  }
  Step(2);
  ASSERT_TRUE(Shows(game, "Fire")) << "the controls in play, switched on: " << Describe(Texts(game));
  const platform::vec2 before = Button(game, "Touch Fire").screenRect().center();

  ASSERT_TRUE(Click(game, "Edit on-screen controls"));
  ASSERT_TRUE(Shows(game, "Drag the controls to where you want them")) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Back to the match")) << "the match's screens step aside while editing";
  Drag(game, "Touch Fire", {-300, 120});
  ASSERT_TRUE(Click(game, "Done"));
  Step(2);
  EXPECT_TRUE(Shows(game, "Back to the match"));
  const platform::vec2 moved = Button(game, "Touch Fire").screenRect().center();
  EXPECT_NEAR(moved.x, before.x - 300, 2) << "the controls in play moved with the edit";
  EXPECT_NEAR(moved.y, before.y + 120, 2);

  // Escape ends an edit as Done does, and goes back to the match from the settings.
  ASSERT_TRUE(Click(game, "Edit on-screen controls"));
  game.input().Tap("Escape");
  Step(2);
  EXPECT_FALSE(Shows(game, "Drag the controls to where you want them"));
  EXPECT_TRUE(Shows(game, "Back to the match"));
  game.input().Tap("Escape");
  Step(2);
  EXPECT_FALSE(Shows(game, "Back to the match"));
  EXPECT_EQ(Errors(game), "");
}

}  // namespace
}  // namespace game::testing
