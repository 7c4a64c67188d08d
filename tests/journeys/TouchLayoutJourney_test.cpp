#include "journeys/journey.h"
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

}  // namespace
}  // namespace game::testing
