// What the shipped front end's smaller buttons do for a player: the welcome window's rewarded videos, the
// loading screen's tap that acts as it lands, the title's portal table, and the links that leave the game
// for the store page.

#include <algorithm>
#include <chrono>

#include "account/Authentication.h"
#include "account/VersionChecker.h"
#include "account/r_HighscoreController.h"
#include "frontend/BuildLinks.h"
#include "journeys/journey.h"
#include "platform/ads/ads.h"
#include "platform/application.h"
#include "platform/http/local_server.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

class ShippedRewardsAndLinks : public Journey {
 protected:
  // The games close their connections before a test's server stops, which would otherwise wait them out.
  ~ShippedRewardsAndLinks() override { worlds.clear(); }

  // Replies come in real time, however fast the frames are stepped.
  bool StepUntilShownOnline(platform::TestWorld& w, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Shows(w, text) && std::chrono::steady_clock::now() < until) Step();
    return Shows(w, text);
  }
};

TEST_F(ShippedRewardsAndLinks, TheWelcomeWindowsVideosPayRewardXPEvenWhenSkippedAndRankTheAccountUp) {
  auto& game = Guest("first");
  Step(2);
  EXPECT_TRUE(Shows(game, "Reward XP: 0")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Level: 1"));

  // Headless the video is watched to its end at once.
  ASSERT_TRUE(Click(game, "Video: reward XP"));
  Step(2);
  EXPECT_TRUE(Shows(game, "Reward XP: 1000")) << Describe(Texts(game));

  // A video the player skips still pays a little.
  auto& ads = platform::ads::Ads::Of(game);
  ads.presentation = platform::ads::Presentation::Scripted;
  ASSERT_TRUE(Click(game, "Video: reward XP"));
  ASSERT_TRUE(ads.rewardedVideoShowing());
  Step(2);
  EXPECT_TRUE(Shows(game, "Reward XP: 1000")) << "nothing before the video ends";
  ads.EndRewardedVideo(false);
  Step(2);
  EXPECT_TRUE(Shows(game, "Reward XP: 1005")) << Describe(Texts(game));

  // Ranking up waits for the video's end, and a skipped one pays no level.
  ASSERT_TRUE(Click(game, "Video: rank up"));
  ads.EndRewardedVideo(false);
  Step(2);
  EXPECT_TRUE(Shows(game, "Level: 1")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Video: rank up"));
  ads.EndRewardedVideo(true);
  Step(2);
  EXPECT_TRUE(Shows(game, "Level: 2")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Rank: 2"));
  EXPECT_TRUE(Shows(game, "2")) << "the level beside the badge follows";

  // The account itself went up, so the lobby and the next level-up build on the new level.
  ASSERT_TRUE(Click(game, "Europe"));
  ASSERT_TRUE(StepUntilScene(game, "Main")) << Popup(game) << Errors(game);
  Step(2);
  game.MakeCurrent();
  EXPECT_EQ(Authentication::ActiveAccount()->level(), 2);
  EXPECT_TRUE(Shows(game, "Reward XP: 1005")) << Describe(Texts(game));
  EXPECT_EQ(Errors(game), "");
}

TEST_F(ShippedRewardsAndLinks, TheLoadingScreenGoesOnAsItsTapLandsNotWhenTheFingerLifts) {
  auto& game = Launch();
  ASSERT_TRUE(StepUntilScene(game, "Consent"));
  ASSERT_TRUE(Click(game, "I Agree"));
  ASSERT_TRUE(StepUntilScene(game, "Title"));
  Step(2);
  for (const char* answer : {"No, thank you", "Later"})
    if (Shows(game, answer)) {
      ASSERT_TRUE(Click(game, answer));
    }
  ASSERT_TRUE(Click(game, "Play"));
  ASSERT_TRUE(StepUntilScene(game, "Loading"));
  ASSERT_TRUE(StepUntilShown(game, "Tap to continue"));

  game.MakeCurrent();
  auto items = game.system<platform::ui::UiSystem>().Frame();
  auto tap = std::find_if(items.begin(), items.end(), [](const platform::ui::DrawItem& i) {
    return i.kind == platform::ui::DrawItem::Kind::Text && i.visible() && i.shownText == "Tap to continue";
  });
  ASSERT_NE(tap, items.end());
  game.input().SetMousePosition(tap->rect.center());
  game.input().SetMouseButton(0, true);
  EXPECT_TRUE(StepUntilScene(game, "LOGIN", 1)) << "still held down";
  game.input().SetMouseButton(0, false);
  EXPECT_EQ(Errors(game), "");
}

TEST_F(ShippedRewardsAndLinks, TheTitleListsThePortalsTableUnderItsHeadingOrSaysThePortalCannotBeReached) {
  testhttp::LocalServer portal;
  portal.Answer("/portal/Brackenfall/core.php", testhttp::Reply{"success;1-red-250;2-blue-x;;3-green"});
  auto& game = Launch();
  ASSERT_TRUE(StepUntilScene(game, "Consent"));
  ASSERT_TRUE(Click(game, "I Agree"));
  ASSERT_TRUE(StepUntilScene(game, "Title"));
  EXPECT_TRUE(StepUntilShownOnline(game, "The highscore service cannot be reached right now.")) << "no portal in the test build";

  // The title's list asks again, as it does when it opens, now of a portal that answers.
  game.MakeCurrent();
  auto controller = r_HighscoreController::instance.get();
  ASSERT_TRUE(controller);
  controller->m_WebsiteUrl = portal.Url("/portal/");
  controller->link_WebsiteUrl = "Brackenfall";
  controller->GetHighScores(1, true);
  // The heading row stays first, so the first entry is numbered 1.
  ASSERT_TRUE(StepUntilShownOnline(game, "#1")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "red"));
  EXPECT_TRUE(Shows(game, "250"));
  EXPECT_TRUE(Shows(game, "#   Player   Score"));
  EXPECT_FALSE(Shows(game, "blue"));
  EXPECT_FALSE(Shows(game, "green"));
}

TEST_F(ShippedRewardsAndLinks, TheCreditsOpenTheStorePageAndTheVersionPopupUpdatesThroughItAndQuits) {
  auto& player = GuestInLobby("player");
  ASSERT_TRUE(Click(player, "Credits"));
  ASSERT_TRUE(Click(player, "More games"));
  auto& app = platform::Application::Of(player);
  EXPECT_EQ(app.openedUrls(), std::vector<std::string>{StorePage()});
  EXPECT_FALSE(app.quitRequested());

  // A newer build hosts a match this one cannot join.
  auto& newer = GuestInLobby("newer");
  newer.MakeCurrent();
  VersionChecker::instance.get()->currentVersion += 1;
  ASSERT_TRUE(HostMatch(newer, "Deathmatch"));
  ASSERT_TRUE(Click(player, "Find Match"));
  ASSERT_TRUE(StepUntilShown(player, "Map: Outpost"));
  ASSERT_TRUE(Click(player, "Map: Outpost"));
  Step(2);
  ASSERT_TRUE(Shows(player, "Update and quit")) << Describe(Texts(player));
  EXPECT_EQ(Scene(player), "Main");
  ASSERT_TRUE(Click(player, "Update and quit"));
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{StorePage(), StorePage()}));
  EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace game::testing
