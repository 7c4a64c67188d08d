#include "frontend/BuildLinks.h"
#include "journeys/journey.h"
#include "platform/application.h"
#include "platform/ui/gui.h"

namespace game::testing {
namespace {

using TitleMenu = Journey;

// The consent's policy button, the title's first-run prompts and their answers kept over a restart, and the demo
// map with its own menu reached from the title.
TEST_F(TitleMenu, TheFirstRunAsksForAdsConsentAndARatingOnceAndTheDemoMapIsReachedFromTheTitle) {
  auto& game = Launch();
  ASSERT_TRUE(StepUntilScene(game, "Consent"));
  ASSERT_TRUE(Click(game, "Privacy Policy"));
  EXPECT_EQ(platform::Application::Of(game).openedUrls(), std::vector<std::string>{PrivacyPage()});
  ASSERT_TRUE(Click(game, "I Agree"));
  ASSERT_TRUE(StepUntilScene(game, "Title"));
  Step(2);
  EXPECT_TRUE(Shows(game, "Enjoying Brackenfall? Rate it in the store!")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Never"));
  EXPECT_FALSE(Shows(game, "Enjoying Brackenfall? Rate it in the store!"));
  ASSERT_TRUE(Click(game, "Yes, personalised"));
  EXPECT_FALSE(Shows(game, "No, thank you"));
  Quit(game);

  auto& again = Launch();
  ASSERT_TRUE(StepUntilScene(again, "Title")) << "the consent was given once";
  Step(2);
  EXPECT_FALSE(Shows(again, "Enjoying Brackenfall? Rate it in the store!")) << Describe(Texts(again));
  EXPECT_FALSE(Shows(again, "No, thank you")) << "the answer was kept";

  ASSERT_TRUE(Click(again, "Demo map"));
  ASSERT_TRUE(StepUntilScene(again, "Demo"));
  Step(2);
  auto& gui = again.system<platform::gui::GuiSystem>();
  EXPECT_TRUE(gui.Find("Main Menu")) << "the demo opens on its own menu";
  EXPECT_TRUE(gui.Find("Objective: reach the green exit at the far end of the yard"));
  // The start button is not under the resolution and quality windows that stand over the menu.
  const auto* start = gui.Find("Start Game");
  ASSERT_TRUE(start);
  for (const auto& item : gui.drawn())
    if (item.kind == platform::gui::GuiItem::Kind::Window && item.window != start->window) {
      EXPECT_FALSE(item.rect.Overlaps(start->rect)) << item.text;
    }
  EXPECT_FLOAT_EQ(again.time().timeScale(), 0.0001f) << "paused while the menu is open";
  ASSERT_TRUE(gui.Press("Start Game"));
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(again.time().timeScale(), 1);
  EXPECT_TRUE(gui.Find("0:02")) << "the run's timer";
  EXPECT_EQ(Errors(again), "");
}

}  // namespace
}  // namespace game::testing
