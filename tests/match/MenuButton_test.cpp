// The menu button itself, on the lobby's panel tabs: one selected tab per radio group, the press
// animation and colours, and the start click that happens only in the menu scenes.

#include <gtest/gtest.h>

#include "match/LobbyInterface.h"
#include "match/MenuButtonHandler.h"
#include "match/menu_flow.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"

namespace game::testing {
namespace {

// Selected() returns names in the order of this table, and tabs missing from the scene are
// skipped.
const char* const kTabs[] = {"Loadout Tab", "Create Tab",    "Find Tab",    "Players Tab",   "Settings Tab",
                             "Change Region Tab", "How To Play Tab", "Credits Tab", "Characters Tab"};

// Presses the lobby's real tabs and reads the result in two ways: the colour each tab fades to,
// and the handler's list of active buttons. Selected() covers what the player sees, Entries() the
// bookkeeping that makes one tab release another.
class MenuButtonTest : public MenuFlow {
 protected:
  void SetUp() override { lobby = &InLobby(); }
  // The tabs shown selected, by the colour they fade to.
  std::vector<std::string> Selected() {
    // A tab counts as selected by its target colour and not by the image's present one, so the
    // answer is right immediately after a press, before the fade has run.
    std::vector<std::string> selected;
    for (const char* tab : kTabs)
      if (lobby->Find(tab) && Button(*lobby, tab).curColor == Button(*lobby, tab).SelectedColor) selected.push_back(tab);
    return selected;
  }
  std::vector<MenuButtonProperty>& Entries() {
    // The handler is reached through the current world, so the lobby is made current first. The
    // list is returned by reference and shows later presses too.
    lobby->MakeCurrent();
    return MenuButtonHandler::instance->ActiveButtons;
  }
  platform::TestWorld* lobby = nullptr;
};

TEST_F(MenuButtonTest, ATabFlaggedInTheLobbySelectsAndClicksItselfWhenTheLobbyOpens) {
  EXPECT_EQ(Selected(), std::vector<std::string>{"Find Tab"});
  // The screen number shows that the flagged tab really clicked itself; its colour alone would not
  // prove that.
  EXPECT_EQ(LobbyInterface::instance->curScreen, 1);
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0].kind, "LobbyPanel");
}

TEST_F(MenuButtonTest, ClickingATabUnselectsTheOtherAndClickingItAgainKeepsIt) {
  MenuButton& find = Button(*lobby, "Find Tab");
  ASSERT_TRUE(Press(*lobby, "Create Tab"));
  EXPECT_EQ(Selected(), std::vector<std::string>{"Create Tab"});
  EXPECT_EQ(find.curColor, find.NormalColor);
  // A second press on the selected tab must neither switch it off nor add a second entry for it.
  ASSERT_TRUE(Press(*lobby, "Create Tab"));
  EXPECT_EQ(Selected(), std::vector<std::string>{"Create Tab"});
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(MenuButtonTest, ATransparentSelectionColourShowsOpaqueWhiteAndTheImageFadesToIt) {
  MenuButton& tab = Button(*lobby, "Credits Tab");
  auto& image = *tab.GetComponent<platform::ui::Image>();
  const platform::Color normal{0.2f, 0.2f, 0.2f, 1};
  EXPECT_EQ(tab.NormalColor, normal) << "taken from the image";
  // White here comes from replacing a transparent colour in the scene; fading to that one would
  // make the selected tab vanish.
  EXPECT_EQ(tab.SelectedColor, platform::Color::White());
  ASSERT_TRUE(Press(*lobby, "Credits Tab"));
  // In 1/50 of a second at 25 per second the fade covers 0.5 of the way: 0.2 + 0.5 x (1 - 0.2) =
  // 0.6.
  lobby->Step(1.0f / 50);  // half the way at 25 per second
  EXPECT_NEAR(image.color.r, 0.6f, 1e-4);
  Step(30);
  EXPECT_NEAR(image.color.r, 1.0f, 1e-4);
  ASSERT_TRUE(Press(*lobby, "Create Tab"));
  Step(30);
  EXPECT_NEAR(image.color.r, 0.2f, 1e-4) << "unselected, it fades back";
}

TEST_F(MenuButtonTest, APressShrinksTheButtonByHalfAndItGrowsBackAtFifteenPerSecond) {
  auto& t = Button(*lobby, "Settings Tab").transform();
  ASSERT_TRUE(Press(*lobby, "Settings Tab"));
  // Read before any frame has run, so the press alone has set the scale to one half.
  EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
  // At 15 per second, 1/30 of a second closes half of the remaining gap: 0.5 + 0.5 x 0.5 = 0.75.
  lobby->Step(1.0f / 30);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.75f);
  EXPECT_FLOAT_EQ(t.localScale().z, 0.75f);
  Step(60);
  EXPECT_NEAR(t.localScale().y, 1.0f, 1e-4);
}

TEST_F(MenuButtonTest, ADestroyedSelectedTabLeavesNoEntryThatWouldKeepTwoTabsSelected) {
  ASSERT_TRUE(Press(*lobby, "Credits Tab"));
  // Removed while it is the selected tab, so the handler's entry now belongs to a button that is
  // gone.
  lobby->Destroy(*lobby->Find("Credits Tab"));
  ASSERT_TRUE(Press(*lobby, "Create Tab"));
  // The second press is the one that matters: had the dead entry stayed, the handler could release
  // it in place of "Create Tab" and leave two tabs selected.
  ASSERT_TRUE(Press(*lobby, "Players Tab"));
  EXPECT_EQ(Selected(), std::vector<std::string>{"Players Tab"});
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0].button.get(), &Button(*lobby, "Players Tab"));
}

TEST_F(MenuButtonTest, AnActionNumberNoButtonHasDoesNothing) {
  MenuButton& tab = Button(*lobby, "Create Tab");
  // The cast makes a value no button uses. The press is still accepted, but screen, scene and
  // lobby must stay as they were.
  tab.action = static_cast<ButtonAction>(44);
  int screen = LobbyInterface::instance->curScreen;
  ASSERT_TRUE(Press(*lobby, "Create Tab"));
  Step(5);
  EXPECT_EQ(LobbyInterface::instance->curScreen, screen);
  EXPECT_EQ(Scene(*lobby), "Main");
  EXPECT_TRUE(C(*lobby).InLobby());
}

TEST_F(MenuButtonTest, InAMapSceneAFlaggedButtonDoesNotClickItself) {
  ASSERT_TRUE(Press(*lobby, "Create Match"));
  ASSERT_TRUE(StepUntil([&] { return Scene(*lobby) == "Depot" && C(*lobby).InRoom(); }));
  // Gives a start click time to happen, so that the room check below means something.
  Step(30);
  // The map's leave button is flagged; clicking itself would have left the room.
  EXPECT_TRUE(Button(*lobby, "Leave Match").SetSelectedOnStart);
  EXPECT_TRUE(C(*lobby).InRoom());
  EXPECT_EQ(Scene(*lobby), "Depot");
}

}  // namespace
}  // namespace game::testing
