// The opening scenes and the buttons that move between scenes, driven frame by frame.

#include <gtest/gtest.h>

#include "core/m_PrefsHandler.h"
#include "frontend/LoadingText.h"
#include "frontend/PrivacyConsentGate.h"
#include "frontend/menu.h"
#include "platform/ads/ads.h"
#include "platform/application.h"
#include "platform/scene.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace game {
namespace {

// Follows the player from the splash to the login and tries the scene buttons one by one, reading
// the active scene's name after each wait. Scenes are reached in two ways: by their place in the
// build order, or loaded from a test file that stands outside it. Where a delay matters, a test
// checks the scene shortly before and shortly after the moment it should change. The loading
// screen takes its target from the preferences, so tests that pick one store it before loading
// that scene.
class SceneFlow : public ::testing::Test {
 protected:
  std::string Active() { return world.scenes().activeScene().name(); }
  std::string TextOf(const char* object) { return world.Find(object)->GetComponent<platform::ui::Text>()->text; }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }

  platform::TestWorld world;
};

TEST_F(SceneFlow, TheGameOpensOnTheSplashAsksForConsentShowsTheTitleAndLoadsTheLoginBehindTheLoadingScreen) {
  ASSERT_EQ(world.scenes().buildOrder().front(), "Splash");
  ASSERT_TRUE(world.scenes().LoadScene(0));
  // 4.9 s and then 5.1 s bracket the splash's change of scene at about five seconds.
  world.StepSeconds(4.9f);
  EXPECT_EQ(Active(), "Splash");
  // rfind with position 0 can match at the very start alone, so this asks for a text that begins
  // with Loading and lets the rest vary.
  EXPECT_EQ(TextOf("LoadingText").rfind("Loading", 0), 0u);
  world.StepSeconds(0.2f);
  EXPECT_EQ(Active(), "Consent") << "the next scene of the build, without input";
  EXPECT_EQ(TextOf("GameName"), "Brackenfall");
  world.StepSeconds(10);
  EXPECT_EQ(Active(), "Consent") << "waits for the player";
  // The missing first letter makes both Error and error count.
  EXPECT_EQ(world.log().Count("rror"), 0);

  ASSERT_TRUE(ui().Press("Agree"));
  world.StepFrames(2);
  EXPECT_EQ(Active(), "Title");
  // The plain store is read with the key that m_PrefsHandler::Key builds, so this also pins down
  // the name under which the consent is kept.
  EXPECT_EQ(world.prefs().GetInt(m_PrefsHandler::Key(PrivacyConsentGate::kAgreeKey)), 1);

  // The rating panel lies over the menu, so it is put away before Play is pressed.
  ASSERT_TRUE(ui().Press("Rate Later Button")) << "a first run is asked for a rating over the menu";
  ASSERT_TRUE(ui().Press("Play Button"));
  EXPECT_TRUE(ui().IsShown("Title Loading"));
  world.StepSeconds(1.1f);
  EXPECT_EQ(Active(), "Loading") << "the next scene of the build";
  world.StepSeconds(1);
  EXPECT_EQ(Active(), "Loading") << "held until the player continues";
  ASSERT_TRUE(ui().Press("Continue"));
  world.StepFrames(2);
  EXPECT_EQ(Active(), "LOGIN");
  EXPECT_EQ(world.log().Count("rror"), 0);
}

TEST_F(SceneFlow, LoadingTextsShowInTurnStartingFromTheSecond) {
  ASSERT_TRUE(world.Load("tests/frontend/loading_texts"));
  world.StepFrames(1);
  std::vector<std::string> seen;
  for (int period = 0; period < 5; ++period) {
    seen.push_back(TextOf("Three"));
    world.StepSeconds(0.5f);
  }
  // Samples are half a second apart, one text each. With A, B, C at 0, 1, 2 the order is 1, 2, 0,
  // 1, 2: the third sample wraps to the front.
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "A", "B", "C"}));

  // A single text is set again every period; an empty list leaves the text alone.
  EXPECT_EQ(TextOf("One"), "Only");
  // Emptied by hand, because a list of one shows the same text each period and a rewrite would
  // otherwise go unseen.
  world.Find("One")->GetComponent<platform::ui::Text>()->text = "";
  world.StepSeconds(0.5f);
  EXPECT_EQ(TextOf("One"), "Only");
  EXPECT_EQ(TextOf("None"), "untouched");
}

TEST_F(SceneFlow, TheLoadingScreenHoldsTheStoredSceneUntilThePlayerContinues) {
  world.prefs().SetString(LoadingTextCycle::kSceneToLoadKey, "Consent");
  ASSERT_TRUE(world.scenes().LoadScene("Loading"));
  world.StepSeconds(2);
  auto& screen = world.Find<Loadingsdk>();
  ASSERT_TRUE(screen.async);
  // An asynchronous load stops at 0.9 until its scene may be activated, so this value means loaded
  // but held back; Continue releases it.
  EXPECT_FLOAT_EQ(screen.async->progress(), 0.9f);
  EXPECT_EQ(Active(), "Loading");
  EXPECT_NE(TextOf("LoadingText"), "") << "the text keeps moving while the load waits";

  ASSERT_TRUE(ui().Press("Continue"));
  world.StepFrames(2);
  EXPECT_EQ(Active(), "Consent");
}

TEST_F(SceneFlow, TheLoadingScreenLoadsOnlyScenesOfTheBuild) {
  // The first value is a path to a scene file and the second names no scene at all. Neither is in
  // the build order, so both must leave async empty and log the refusal.
  for (const char* stored : {"../tests/frontend/consent", "Nowhere"}) {
    world.prefs().SetString(LoadingTextCycle::kSceneToLoadKey, stored);
    ASSERT_TRUE(world.scenes().LoadScene("Loading"));
    world.StepFrames(2);
    EXPECT_FALSE(world.Find<Loadingsdk>().async) << stored;
    EXPECT_TRUE(world.log().Contains("is not a scene of the build")) << stored;
    world.StepSeconds(1);
    ASSERT_TRUE(ui().Press("Continue")) << "continuing without a load does nothing";
    world.StepFrames(2);
    EXPECT_EQ(Active(), "Loading") << stored;
    // Without this the second round would find the first round's message and pass on it.
    world.log().Clear();
  }
}

TEST_F(SceneFlow, PlayShowsTheLoadingOverlayAndMovesOnAfterOneSecond) {
  ASSERT_TRUE(world.Load("tests/frontend/title_menu"));
  world.StepFrames(1);
  EXPECT_FALSE(world.Find("LoadingOverlay")) << "hidden when the title menu starts";

  int loads = 0;
  // Registered after title_menu has loaded, so the count starts at 0 and covers just the loads
  // that the two presses cause.
  world.scenes().AddSceneLoaded([&](platform::Scene&) { ++loads; });
  auto& title = world.Find<menu>();
  title.PlayGame();
  title.PlayGame();
  EXPECT_TRUE(title.loading->activeSelf());
  world.StepSeconds(0.9f);
  EXPECT_EQ(Active(), "title_menu");
  // 1.1 s in all, just past the one second that each press waits.
  world.StepSeconds(0.2f);
  // A scene loaded from its file stands outside the build, so the next one is the build's first.
  EXPECT_EQ(Active(), "Splash");
  world.StepFrames(2);
  EXPECT_EQ(loads, 2) << "each press loads the next scene";
}

TEST_F(SceneFlow, ButtonsLoadNamedScenesShowTheBannerOpenLinksAndQuit) {
  struct Case {
    const char* component;
    const char* method;
    const char* scene;
    const char* expected;
  };
  // The component name serves the failure message; the call itself goes out by method name to the
  // Buttons object. The first case also shows that consent in lower case finds the scene Consent.
  for (const Case& c : {Case{"LoadSceneManager", "LoadSceneName", "consent", "Consent"},
                        Case{"LoadSceneManSdk", "LoadSceneName", "Splash", "Splash"},
                        Case{"loadScene", "loadNextScene", "Loading", "Loading"}}) {
    // Loaded afresh for each case, since the case before has left this scene and its Buttons
    // object behind.
    ASSERT_TRUE(world.Load("tests/frontend/title_menu"));
    world.StepFrames(1);
    world.Find("Buttons")->SendMessage(c.method, std::string(c.scene));
    world.StepFrames(1);
    EXPECT_EQ(Active(), c.expected) << c.component;
  }

  ASSERT_TRUE(world.Load("tests/frontend/title_menu"));
  auto buttons = world.Find("Buttons");
  auto& app = platform::Application::Of(world);
  buttons->SendMessage("showBannerr");
  EXPECT_EQ(platform::ads::Ads::Of(world).banner(), platform::ads::BannerType::Smart);
  EXPECT_EQ(platform::ads::Ads::Of(world).bannerPosition(), platform::ads::BannerPosition::Bottom);

  buttons->SendMessage("moreGames", std::string("https://example.org/games"));
  // moreGames opens its link and lets the game go on, while Open asks to quit as well. The quit is
  // checked between the two calls to tell them apart.
  EXPECT_FALSE(app.quitRequested());
  buttons->SendMessage("Open", std::string("https://example.org/news"));
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.org/games", "https://example.org/news"}));
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(SceneFlow, ApplicationManagerQuits) {
  ASSERT_TRUE(world.Load("tests/frontend/title_menu"));
  world.Find("Buttons")->SendMessage("Quit");
  EXPECT_TRUE(platform::Application::Of(world).quitRequested());
}

}  // namespace
}  // namespace game
