// The consent scene and the advertising-consent and rating prompts, over several runs of the game that
// share one preferences file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "core/m_PrefsHandler.h"
#include "frontend/BuildLinks.h"
#include "frontend/m_Privacy.h"
#include "frontend/m_Rating.h"
#include "frontend/RatingAndroid.h"
#include "platform/ads/ads.h"
#include "platform/application.h"
#include "platform/scene.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"

namespace game {
namespace {

using platform::ads::Ads;

// Plays several starts of the game in one test. Each Run replaces the world, while the preferences
// folder stays until the test is over.
class Runs : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time from sharing
  // preferences.
  Runs() : dataDir(std::filesystem::temp_directory_path() / ("brackenfall-front-" + std::to_string(::getpid()) + "-" +
                                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dataDir);
  }
  ~Runs() override {
    // The world goes first, so that it no longer uses the folder when that is removed.
    world.reset();
    std::filesystem::remove_all(dataDir);
  }

  // Starts the game again on the same preferences, in the given scene.
  platform::TestWorld& Run(const char* scene) {
    // What the last run changed is saved and its world destroyed before the next one opens the
    // same folder. References to the old world, such as those a test got from Run, are invalid
    // from here on.
    if (world) world->prefs().Save();
    world.reset();
    auto options = platform::TestWorld::Quiet();
    options.dataDir = dataDir;
    world = std::make_unique<platform::TestWorld>(options);
    world->MakeCurrent();
    EXPECT_TRUE(world->Load(scene));
    world->StepFrames(1);
    return *world;
  }
  // Relies on Find returning nothing for an object that is hidden.
  bool Shown(const char* name) { return static_cast<bool>(world->Find(name)); }
  // Reads the key as it stands, without the prefix of m_PrefsHandler, and gives -1 for a missing
  // key so that it differs from a stored 0.
  int Plain(const char* key) { return world->prefs().HasKey(key) ? world->prefs().GetInt(key) : -1; }
  Ads& ads() { return Ads::Of(*world); }

  std::filesystem::path dataDir;
  std::unique_ptr<platform::TestWorld> world;
};

TEST_F(Runs, TheConsentSceneWaitsForAgreementAndIsPassedThroughAfterwards) {
  auto& w = Run("tests/frontend/consent");
  EXPECT_EQ(w.Find("GameName")->GetComponent<platform::ui::Text>()->text, "Brackenfall");
  w.SendToAll("CheckPrivacy", {});
  EXPECT_EQ(platform::Application::Of(w).openedUrls(), std::vector<std::string>{PrivacyPage()});
  // Reading the privacy page is not an agreement, and waiting does not count as one either.
  w.StepSeconds(10);
  EXPECT_EQ(w.scenes().activeScene().name(), "consent");

  w.SendToAll("Agree", {});
  w.StepFrames(1);
  EXPECT_EQ(w.scenes().activeScene().name(), "Splash");
  EXPECT_EQ(w.prefs().GetInt(m_PrefsHandler::Key("Agree")), 1);

  auto& again = Run("tests/frontend/consent");
  EXPECT_EQ(again.scenes().activeScene().name(), "Splash") << "agreed before: on at once";
  EXPECT_EQ(again.log().Count("couldn't be loaded"), 0);
}

TEST_F(Runs, AnAgreementOtherThanOneStillAsks) {
  Run("tests/frontend/consent");
  // Reaches the store of the current world, and the next Run saves it before starting again. Only
  // a stored 1 lets the player through.
  m_PrefsHandler::SetInt("Agree", 0);
  auto& again = Run("tests/frontend/consent");
  again.StepSeconds(1);
  EXPECT_EQ(again.scenes().activeScene().name(), "consent");
}

TEST_F(Runs, TheAdsPanelStaysUntilAnsweredAndTheAnswerReachesTheAdsBeforeTheyStart) {
  Run("tests/frontend/prompts");
  // These keys work the other way round from what their names suggest: both start at 1, and an
  // answer sets its own key to 0.
  EXPECT_EQ(Plain(m_Privacy::kAcceptedKey), 1);
  EXPECT_EQ(Plain(m_Privacy::kDeclinedKey), 1);
  EXPECT_TRUE(Shown("PrivacyPanel"));
  EXPECT_FALSE(ads().initialized());

  Run("tests/frontend/prompts");
  EXPECT_TRUE(Shown("PrivacyPanel")) << "not answered yet: asked again";
  EXPECT_FALSE(ads().initialized());

  // The message is spelled the way the component listens for it. Any other spelling would reach
  // nothing.
  world->SendToAll("consetnsTrue", {});
  EXPECT_FALSE(Shown("PrivacyPanel"));
  EXPECT_EQ(Plain(m_Privacy::kAcceptedKey), 0);
  EXPECT_TRUE(world->log().Contains("true"));
  EXPECT_EQ(ads().userConsent(), true) << "the answer counts at once";
  EXPECT_TRUE(ads().initialized());

  // This time the answer comes from the stored key and not from a message, and must reach the ads
  // without the panel.
  Run("tests/frontend/prompts");
  EXPECT_FALSE(Shown("PrivacyPanel"));
  EXPECT_EQ(ads().userConsent(), true);
  EXPECT_TRUE(ads().initialized());
}

TEST_F(Runs, ADeclineIsPassedOnAndWinsOverAnEarlierAcceptance) {
  Run("tests/frontend/prompts");
  world->SendToAll("consetnsFalse", {});
  EXPECT_TRUE(world->log().Contains("false"));
  EXPECT_EQ(ads().userConsent(), false);
  EXPECT_EQ(Plain(m_Privacy::kDeclinedKey), 0);

  // Both keys are now 0, as if the player had accepted and declined. The next start must pass on
  // the decline.
  world->prefs().SetInt(m_Privacy::kAcceptedKey, 0);
  Run("tests/frontend/prompts");
  EXPECT_FALSE(Shown("PrivacyPanel"));
  EXPECT_EQ(ads().userConsent(), false);
  EXPECT_TRUE(ads().initialized());
}

TEST_F(Runs, AdsWithAConsentAlreadySetStartWhenThePanelIsCreated) {
  auto& w = Run("tests/frontend/consent");
  Ads::Of(w).SetUserConsent(false);
  // Loaded without the frame that Run would add, so the ads must have started by the time loading
  // returns. The consent set above is still there because the ads belong to the world and not to
  // the scene.
  ASSERT_TRUE(w.Load("tests/frontend/prompts"));
  EXPECT_TRUE(Ads::Of(w).initialized()) << "before the scene starts";
}

TEST_F(Runs, TheRatingPanelShowsOnTheFirstRunAndUntilRatedOrRefused) {
  Run("tests/frontend/prompts");
  EXPECT_TRUE(Shown("RatingPanel")) << "first run: shown whatever the scene says";
  // The first run writes 1, meaning that the question is still open. Later runs find the key and
  // no longer force the panel to show.
  EXPECT_EQ(Plain(m_Rating::kAskKey), 1);

  // Asking later closes the panel but leaves the key at 1.
  world->SendToAll("OkAskLater", {});
  EXPECT_FALSE(Shown("RatingPanel"));
  EXPECT_TRUE(world->log().Contains("will show again"));
  Run("tests/frontend/prompts");
  EXPECT_FALSE(Shown("RatingPanel")) << "asked later: left as the scene has it";
  EXPECT_TRUE(Shown("OpenRatingPanel"));
  EXPECT_EQ(Plain(m_Rating::kAskKey), 1);

  // Opens the store page and sets the key to 0, which hides the other panel as well on the next
  // run.
  world->Find("Rating")->GetComponent<m_Rating>()->OkRateNow();
  EXPECT_EQ(platform::Application::Of(*world).openedUrls(), std::vector<std::string>{StorePage()});
  EXPECT_EQ(Plain(m_Rating::kAskKey), 0);
  EXPECT_TRUE(world->log().Contains("rate true"));
  Run("tests/frontend/prompts");
  EXPECT_FALSE(Shown("OpenRatingPanel")) << "rated: hidden";

  // Put back to 1, because the rating above left 0 and the effect of refusing could not be seen
  // otherwise.
  world->prefs().SetInt(m_Rating::kAskKey, 1);
  world->Find("Rating")->GetComponent<m_Rating>()->OkNeverAsk();
  EXPECT_EQ(Plain(m_Rating::kAskKey), 0);
  EXPECT_TRUE(world->log().Contains("never ask"));
}

TEST_F(Runs, TheRatePromptStaysAwayOnceRatedOrRefused) {
  Run("tests/frontend/prompts");
  EXPECT_TRUE(Shown("RatePrompt")) << "no answer stored";
  // Nothing is stored for asking later, hence the -1 below, and so the next run prompts again.
  world->Find<RatingAndroid>().OkAskLater();
  EXPECT_FALSE(Shown("RatePrompt"));
  EXPECT_EQ(Plain(RatingAndroid::kRatedKey), -1);

  Run("tests/frontend/prompts");
  EXPECT_TRUE(Shown("RatePrompt"));
  world->Find<RatingAndroid>().OkNeverAsk();
  // Here 1 means that the question is settled, the opposite of the rating panel's key, where 0
  // does.
  EXPECT_EQ(Plain(RatingAndroid::kRatedKey), 1);

  Run("tests/frontend/prompts");
  EXPECT_FALSE(Shown("RatePrompt"));
  // Overwrites the refusal, so that the 1 at the end can only come from OkRateNow.
  world->prefs().SetInt(RatingAndroid::kRatedKey, 0);
  Run("tests/frontend/prompts");
  world->Find<RatingAndroid>().OkRateNow();
  EXPECT_FALSE(Shown("RatePrompt"));
  EXPECT_EQ(platform::Application::Of(*world).openedUrls(), std::vector<std::string>{StorePage()});
  EXPECT_EQ(Plain(RatingAndroid::kRatedKey), 1);
}

}  // namespace
}  // namespace game
